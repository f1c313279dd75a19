#include "dialogs/dialog_template.h"

#include <cstdint>
#include <cstring>

#include "dialogs/dialog_table.h"
#include "common/system_calls.h"

namespace {

// Writes the template into its block, refusing anything that would not fit, so that a
// table entry can never write past the block.
class TemplateWriter {
public:
    TemplateWriter(BYTE* block, SIZE_T size) : block_(block), size_(size) {}

    bool Ok() const { return ok_; }
    SIZE_T Position() const { return position_; }

    void Put16(std::uint16_t value) { Put(&value, sizeof value); }
    void Put32(std::uint32_t value) { Put(&value, sizeof value); }

    // A text of 16-bit characters with its terminating 0; a null or empty text is a
    // single 0 character.
    void PutText(const wchar_t* text) {
        if (text)
            for (; *text; ++text) Put16(static_cast<std::uint16_t>(*text));
        Put16(0);
    }

    // Every DLGITEMTEMPLATE starts on a 4-byte boundary; the block is zero-filled, so
    // the skipped bytes are 0.
    void AlignTo4() {
        const SIZE_T aligned = (position_ + 3) & ~static_cast<SIZE_T>(3);
        if (aligned > size_) ok_ = false;
        else position_ = aligned;
    }

private:
    void Put(const void* bytes, SIZE_T count) {
        if (!ok_ || count > size_ - position_) {
            ok_ = false;
            return;
        }
        memcpy(block_ + position_, bytes, count);
        position_ += count;
    }

    BYTE* block_;
    SIZE_T size_;
    SIZE_T position_ = 0;
    bool ok_ = true;
};

std::uint16_t ScaleX(unsigned value, int baseX) { return static_cast<std::uint16_t>(value * 8 / baseX); }
std::uint16_t ScaleY(unsigned value, int baseY) { return static_cast<std::uint16_t>(value * 16 / baseY); }

// Offset of the item count in a DLGTEMPLATE: after style and extended style.
constexpr SIZE_T kItemCountOffset = 8;

void WriteDialogHeader(TemplateWriter& writer, const DialogSpec& layout, int baseX, int baseY) {
    writer.Put32(layout.style);
    writer.Put32(0);  // extended style
    writer.Put16(0);  // item count, raised as the controls are written
    writer.Put16(static_cast<std::uint16_t>(layout.x));
    writer.Put16(static_cast<std::uint16_t>(layout.y));
    writer.Put16(ScaleX(layout.width, baseX));
    writer.Put16(ScaleY(layout.height, baseY));
    writer.PutText(layout.menu);
    writer.PutText(layout.windowClass);
    writer.PutText(layout.caption);
    if (layout.style & DS_SETFONT) {
        writer.Put16(static_cast<std::uint16_t>(layout.pointSize));
        writer.PutText(layout.fontName);
    }
}

void WriteControl(TemplateWriter& writer, const DialogControlSpec& control, int baseX, int baseY) {
    writer.AlignTo4();
    writer.Put32(control.style | WS_CHILD);
    writer.Put32(0);  // extended style
    writer.Put16(ScaleX(control.x, baseX));
    writer.Put16(ScaleY(control.y, baseY));
    writer.Put16(ScaleX(control.width, baseX));
    writer.Put16(ScaleY(control.height, baseY));
    writer.Put16(control.id);
    writer.PutText(control.windowClass);
    writer.PutText(control.text);
    writer.Put16(0);  // no creation data
}

}  // namespace

HGLOBAL BuildDialogTemplate(int dialogNumber) {
    const LONG units = GetDialogBaseUnits();
    return BuildDialogTemplate(dialogNumber, LOWORD(units), HIWORD(units));
}

HGLOBAL BuildDialogTemplate(int dialogNumber, int baseX, int baseY) {
    const DialogControlSpec* controls = DialogControls(dialogNumber);
    if (!controls || baseX <= 0 || baseY <= 0) return nullptr;
    HGLOBAL block = systemCalls().AllocateFixedMemory(kTemplateBlockSize);
    if (!block) return nullptr;
    BYTE* bytes = static_cast<BYTE*>(block);  // fixed memory: the handle is the address
    TemplateWriter writer(bytes, kTemplateBlockSize);
    WriteDialogHeader(writer, dialogSpecs[dialogNumber], baseX, baseY);
    std::uint16_t itemCount = 0;
    for (const DialogControlSpec* control = controls; control->windowClass; ++control) {
        WriteControl(writer, *control, baseX, baseY);
        ++itemCount;
    }
    if (!writer.Ok()) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(bytes + kItemCountOffset, &itemCount, sizeof itemCount);
    return block;
}
