// The options file: read at start (or made with the defaults), written when the main
// window is destroyed, so that the date format and the window's placement come back.
#include <windows.h>

#include <string>
#include <vector>

#include "common/app_state.h"
#include "app/date_format.h"
#include "app/options.h"
#include "harness.h"
#include "resources/resource_ids.h"
#include "storage_test_files.h"

using storage_test::Bytes;
using storage_test::ReadBytes;
using storage_test::WriteBytes;

namespace {

// Turns a record into the exact bytes of an options file, which the tests use both as file
// contents and for comparison.
Bytes Encoded(const OptionsRecord& record) {
    unsigned char bytes[kOptionsFileSize];
    EncodeOptions(record, bytes);
    return {bytes, bytes + sizeof bytes};
}

// Copies at most one record's length and leaves the rest zero, so a file that is too short fails
// in the comparison instead of being read past its end.
OptionsRecord Decoded(const Bytes& bytes) {
    unsigned char raw[kOptionsFileSize] = {};
    for (size_t index = 0; index < kOptionsFileSize && index < bytes.size(); ++index) raw[index] = bytes[index];
    return DecodeOptions(raw);
}

// Takes the fields in the order in which they lie in the file, so that a call reads like the
// file's contents.
OptionsRecord Record(int32_t format, int32_t cmdShow, int32_t startShow, int32_t left, int32_t top, int32_t width,
                     int32_t height) {
    OptionsRecord record;
    record.DateFormat = format;
    record.CmdShow = cmdShow;
    record.StartShow = startShow;
    record.WindowLeft = left;
    record.WindowTop = top;
    record.WindowWidth = width;
    record.WindowHeight = height;
    return record;
}

// Comparing the encoded forms covers all fields in one check.
void ExpectRecord(const OptionsRecord& actual, const OptionsRecord& expected) {
    EXPECT_EQ(Encoded(actual), Encoded(expected));
}

// Seven 32-bit numbers, lowest byte first: format 0, both show states 1, left and top 0, width
// 0x0320 = 800, height 0x0258 = 600. Written out by hand, they also fix the byte layout, which a
// comparison through Encoded alone would not.
const Bytes kDefaultBytes = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0};

class OptionsFileTest : public ::testing::Test {
protected:
    // Only the path is set; the file itself does not exist until a test or the program writes it.
    void SetUp() override { path_ = folder_.File("Options.dta"); }
    void TearDown() override { EXPECT_EQ(answerer_.Pending(), 0u) << "a message the test expected never came"; }

    harness::TempFolder folder_;
    harness::DialogAnswerer answerer_;
    std::string path_;
};

TEST_F(OptionsFileTest, TheFirstStartWritesExactlyTheDefaults) {
    // A format other than the default is set beforehand, so the 0 found afterwards must come from
    // loading.
    SetProgramDateFormat(2);
    optionsInit.LoadOptions(path_.c_str());
    EXPECT_EQ(ReadBytes(path_), kDefaultBytes);
    ExpectRecord(optionsInit.options, DefaultOptions(0));
    EXPECT_EQ(ProgramDateFormat(), 0);
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(OptionsFileTest, SavedOptionsAreReadAndTheFileIsLeftAsItWas) {
    const Bytes saved = Encoded(Record(2, 3, 3, 100, 50, 810, 620));
    ASSERT_TRUE(WriteBytes(path_, saved));
    optionsInit.LoadOptions(path_.c_str());
    ExpectRecord(optionsInit.options, Record(2, 3, 3, 100, 50, 810, 620));
    EXPECT_EQ(ProgramDateFormat(), 2);
    // A valid file is only read; loading must not write it back.
    EXPECT_EQ(ReadBytes(path_), saved);
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(OptionsFileTest, AnEmptyFileIsReportedOnceWithoutIconOrOwnerAndRewrittenWithTheDefaults) {
    ASSERT_TRUE(WriteBytes(path_, {}));
    storage_test::MessageLook look;
    // Set to something that is not null, so the null owner checked below must have been read from
    // the box itself.
    look.owner = reinterpret_cast<HWND>(1);
    // The function runs while the box is open, the only time at which its looks can be examined.
    // It writes to the local variable, which outlives the box because LoadOptions does not return
    // before the answer.
    answerer_.Expect(IDOK, [&look](HWND box) { look = storage_test::LookOf(box); });
    optionsInit.LoadOptions(path_.c_str());
    ASSERT_EQ(answerer_.Seen().size(), 1u);
    EXPECT_EQ(answerer_.Seen()[0].caption, "Error: DATAFILEINPUT::Read");
    EXPECT_EQ(answerer_.Seen()[0].text, "The file was empty.");
    EXPECT_EQ(look.owner, nullptr);
    EXPECT_FALSE(look.icon);
    EXPECT_EQ(ReadBytes(path_), kDefaultBytes);
    ExpectRecord(optionsInit.options, DefaultOptions(0));
}

// A short file would leave the window hidden and without size; a long one is no record of ours.
TEST_F(OptionsFileTest, AFileThatIsNotExactlyOneRecordIsReplacedByTheDefaults) {
    Bytes valid = Encoded(Record(3, 3, 3, 100, 50, 810, 620));
    // One byte, one short of a record, one too many, and two whole records' worth. resize cuts the
    // valid record or fills it up with 0x01, so even 29 bytes that begin with a valid record are
    // refused.
    for (size_t size : {1, 27, 29, 56}) {
        SCOPED_TRACE(size);
        Bytes bytes = valid;
        bytes.resize(size, 0x01);
        ASSERT_TRUE(WriteBytes(path_, bytes));
        optionsInit.LoadOptions(path_.c_str());
        EXPECT_EQ(ReadBytes(path_), kDefaultBytes);
        ExpectRecord(optionsInit.options, DefaultOptions(0));
        EXPECT_EQ(ProgramDateFormat(), 0);
    }
    // Unlike an empty file, a file of the wrong size is replaced without a message.
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(OptionsFileTest, AnUnknownDateFormatGivesFormat0InUseAnd0Saved) {
    // 7 lies outside the known formats 0 to 3.
    ASSERT_TRUE(WriteBytes(path_, Encoded(Record(7, 1, 1, 10, 20, 800, 600))));
    optionsInit.LoadOptions(path_.c_str());
    EXPECT_EQ(ProgramDateFormat(), 0);
    EXPECT_EQ(optionsInit.options.DateFormat, 7) << "the record keeps what was read until it is saved";
    EXPECT_EQ(optionsInit.options.WindowLeft, 10);
    // No path is given: the options go back to the file they were loaded from. The format saved is
    // the one in use, so the 7 becomes 0 and the other fields stay.
    optionsInit.SaveOptions();
    EXPECT_EQ(ReadBytes(path_), Encoded(Record(0, 1, 1, 10, 20, 800, 600)));
}

// The window never starts hidden, whatever a damaged file says.
TEST_F(OptionsFileTest, AShowStateOtherThanNormalOrMaximizedIsReadAsNormal) {
    struct Case {
        int32_t cmdShow, startShow, keptCmdShow, keptStartShow;
    };
    // Each show state is judged by itself: 1 and 3 are kept and other values become 1. The pair 3
    // and 0 is therefore read as 3 and 1.
    const Case cases[] = {{0, 0, 1, 1}, {3, 0, 3, 1}, {2, 3, 1, 3}, {-5, 6, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cmdShow) + " " + std::to_string(c.startShow));
        ASSERT_TRUE(WriteBytes(path_, Encoded(Record(1, c.cmdShow, c.startShow, 5, 6, 700, 500))));
        optionsInit.LoadOptions(path_.c_str());
        ExpectRecord(optionsInit.options, Record(1, c.keptCmdShow, c.keptStartShow, 5, 6, 700, 500));
    }
}

TEST_F(OptionsFileTest, AFileHeldOpenByAnotherProgramGivesTheDefaultsAndStaysAsItWas) {
    const Bytes saved = Encoded(Record(2, 3, 3, 100, 50, 810, 620));
    ASSERT_TRUE(WriteBytes(path_, saved));
    // Share mode 0 refuses every other attempt to open the file while this handle lives, so
    // neither reading it nor writing the defaults can succeed.
    HANDLE other = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    optionsInit.LoadOptions(path_.c_str());
    ExpectRecord(optionsInit.options, DefaultOptions(0));
    optionsInit.SaveOptions();  // fails the same way, silently
    // The handle has to be closed before ReadBytes, which would be refused like the program.
    CloseHandle(other);
    EXPECT_EQ(ReadBytes(path_), saved);
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(OptionsFileTest, AFolderThatDoesNotExistGivesTheDefaultsAndNothingIsWritten) {
    const std::string missing = folder_.File("gone");
    optionsInit.LoadOptions((missing + "\\Options.dta").c_str());
    ExpectRecord(optionsInit.options, DefaultOptions(0));
    optionsInit.SaveOptions();
    // Saving must not create the folder on the way to the file.
    EXPECT_FALSE(storage_test::Exists(missing));
    EXPECT_TRUE(answerer_.Seen().empty());
}

TEST_F(OptionsFileTest, LoadingWritesItsLogLines) {
    storage_test::LogCapture log(folder_.Path());
    optionsInit.LoadOptions(path_.c_str());  // missing: the defaults are written
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "OPTIONS_INIT::LoadOptions");
    // Only the beginning is compared, because the line ends in a number that depends on where the
    // record lies in memory.
    EXPECT_EQ(lines[1].rfind("DATAFILEINPUT::Read ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "DATAFILEINPUT::INVALID_HANDLE_VALUE -1");
    EXPECT_EQ(lines[3], "DATAFILEOUTPUT::Write: m_NumberOfBytesWritten 28");
    EXPECT_EQ(lines[4], "DATAFILEOUTPUT: 0 sizeof 28");
    EXPECT_EQ(lines[5], "OPTIONS_INIT::LoadOptions: CmdShow 1 date 0");

    ASSERT_TRUE(WriteBytes(path_, Encoded(Record(2, 3, 3, 0, 0, 800, 600))));
    optionsInit.LoadOptions(path_.c_str());
    lines = log.Lines();
    // The log goes on growing: the second load adds four lines to the first six, and none about
    // writing, since the file was valid.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[6], "OPTIONS_INIT::LoadOptions");
    // The logged number is the address of the options record cut down to an int, so it is worked
    // out in the same way here.
    EXPECT_EQ(lines[7], "DATAFILEINPUT::Read " + std::to_string(static_cast<int>(
                                                     reinterpret_cast<intptr_t>(&optionsInit.options))));
    EXPECT_EQ(lines[8], "DATAFILEINPUT::m_nNumberOfBytesToRead 28 nBytesRead 28");
    EXPECT_EQ(lines[9], "OPTIONS_INIT::LoadOptions: CmdShow 3 date 2");
}

// The main window as the program makes it, with the options loaded from a temporary
// file first, as at start.
class OptionsWindowTest : public harness::MainWindowTest {
protected:
    void SetUp() override {
        path_ = folder_.File("Options.dta");
        // Loading comes before the window is made, so the window is built from the options. The
        // folder is new, so these are the defaults.
        optionsInit.LoadOptions(path_.c_str());
        MainWindowTest::SetUp();
    }
    // Destroying the main window writes the options; a next start reads them.
    OptionsRecord EndRun() {
        // DestroyWindow returns after the window has handled its destruction, and the options are
        // written on that way.
        DestroyWindow(appState.mainWindow);
        harness::Pump(20);
        return Decoded(ReadBytes(path_));
    }

    harness::TempFolder folder_;
    std::string path_;
};

TEST_F(OptionsWindowTest, MaximizingThenEndingStoresMaximizedAsTheStateToStartIn) {
    ShowWindow(appState.mainWindow, SW_MAXIMIZE);
    harness::Pump(50);
    const OptionsRecord saved = EndRun();
    EXPECT_EQ(saved.CmdShow, 3);
    EXPECT_EQ(saved.StartShow, 3);
    // Loading the file again plays the next start: the state to start in must survive the round
    // trip.
    optionsInit.LoadOptions(path_.c_str());
    EXPECT_EQ(optionsInit.options.StartShow, 3);
}

TEST_F(OptionsWindowTest, AMoveIsStoredWithTheSizeUnchanged) {
    RECT rect;
    GetWindowRect(appState.mainWindow, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Moves the rectangle's top left corner to 100, 50 and leaves width and height alone.
    OffsetRect(&rect, 100 - rect.left, 50 - rect.top);
    SendMessageA(appState.mainWindow, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&rect));
    const OptionsRecord saved = EndRun();
    // Format 0 and the show states 1 are still the defaults, so the move must have changed nothing
    // but the position.
    ExpectRecord(saved, Record(0, 1, 1, 100, 50, width, height));
}

TEST_F(OptionsWindowTest, TheChosenDateFormatComesBackAtTheNextStart) {
    SendMessageA(appState.mainWindow, WM_COMMAND, IDM_DATE_DDMMYY, 0);
    EXPECT_EQ(EndRun().DateFormat, 1);
    // Puts another format in use first, so that the 1 found after loading can only come from the
    // file.
    SetProgramDateFormat(0);
    optionsInit.LoadOptions(path_.c_str());
    EXPECT_EQ(ProgramDateFormat(), 1);
}

}  // namespace
