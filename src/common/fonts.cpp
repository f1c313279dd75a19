#include "common/fonts.h"

namespace {

HFONT MakeFont(const char* face, int weight) {
    return CreateFontA(-13, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// Whether the face the system actually gave for a font is a bold one.
bool IsBold(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    const bool bold = GetTextMetricsA(dc, &metrics) && metrics.tmWeight >= FW_BOLD;
    SelectObject(dc, old);
    DeleteDC(dc);
    return bold;
}

}  // namespace

FontSet::FontSet() {
    // "Arial Bold" names the bold face on Windows; where no face carries that name
    // (Wine), the same bold Arial is asked for by weight.
    dialogFont = MakeFont("Arial Bold", 0);
    if (!IsBold(dialogFont)) {
        DeleteObject(dialogFont);
        dialogFont = MakeFont("Arial", FW_BOLD);
    }
    registerFont = MakeFont("Arial", 0);
}

FontSet::~FontSet() {
    if (dialogFont) DeleteObject(dialogFont);
    if (registerFont) DeleteObject(registerFont);
}
