// Message boxes: the answer and what the scripted user records, the modal loop they wait in,
// their face and icon, room for the caption, and what assistive technology is told.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "ansi.h"
#include "form_fixture.h"
#include "platform/clock.h"
#include "scripted_user.h"
#include "user_control.h"
#include "win/windows.h"

using platform::testing::ScriptedUser;
using namespace usertest;

namespace {

struct BoxCase {
    UINT flags;
    int answer;
    int expected;
};

class MessageBoxes : public Dialogs, public ::testing::WithParamInterface<BoxCase> {};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << "flags " << c.flags << " answered " << c.answer; }

TEST_P(MessageBoxes, AnswerAndRecord) {
    ScriptedUser user;
    user.answer(GetParam().answer);
    int result = 0;
    user.run([&] { result = BWCCMessageBox(0, "Datei\nC:\\X.QXD\nist gelöscht!", "Meldung", GetParam().flags); });
    EXPECT_EQ(result, GetParam().expected);
    ASSERT_EQ(user.messageBoxes().size(), 1u);
    EXPECT_EQ(user.messageBoxes()[0].text, "Datei\nC:\\X.QXD\nist gelöscht!");
    EXPECT_EQ(user.messageBoxes()[0].caption, "Meldung");
    EXPECT_EQ(user.messageBoxes()[0].flags, GetParam().flags);
    EXPECT_TRUE(user.messageBoxes()[0].customControls);
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxes,
                         ::testing::Values(BoxCase{0, IDOK, IDOK}, BoxCase{20, IDYES, IDYES}, BoxCase{20, IDNO, IDNO},
                                           BoxCase{MB_OKCANCEL, IDCANCEL, IDCANCEL}, BoxCase{48, IDOK, IDOK},
                                           BoxCase{MB_YESNO, IDOK, IDYES} /* no such button: the default */));

// A message box is a dialog of the program: it waits in the same loop as a dialog (its owner
// disabled and told WM_ENTERIDLE), draws on the grey face with the icon of its flags, offers
// its buttons as the library's faces, and answers Esc only where Windows does.
struct WaitingBoxCase {
    const char* name;
    UINT flags;
    bool custom;
    std::vector<std::string> buttons;  // accessible names, left to right
    int escapeAnswer;                  // 0: Esc does nothing
    QRgb iconColour;                   // a colour the icon must show
};

class MessageBoxDialog : public ::testing::TestWithParam<WaitingBoxCase> {};

void PrintTo(const WaitingBoxCase& c, std::ostream* out) { *out << c.name; }

TEST_P(MessageBoxDialog, WaitsInTheModalLoopDrawnAsTheProgramsDialogs) {
    const WaitingBoxCase& c = GetParam();
    platform::clock::useVirtual();
    HWND frame = makeFrame();
    std::vector<HWND> idles;
    idleFor = &idles;
    HWND box = 0;
    bool ownerEnabled = true, isDialog = false;
    std::vector<std::string> names;
    QImage face;
    int step = 0, answerAfterEscape = -1;
    platform::setIdleHook([&](bool blocking) {
        if (!blocking) return;
        HWND active = GetActiveWindow();
        if (step++ == 0) {
            box = active;
            isDialog = platform::isDialogWindow(box) && platform::isMessageBox(box);
            ownerEnabled = IsWindowEnabled(frame);
            for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT))
                if (platform::windowClassName(b) != "STATIC")
                    names.push_back(platform::qt::toAnsi(platform::widgetOf(b)->accessibleName()));
            face = platform::widgetOf(box)->grab().toImage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return;
        }
        if (step == 2) {
            // Esc did not end a box without Cancel: the person presses its last button.
            answerAfterEscape = 0;
            HWND last = 0;
            for (HWND b = GetWindow(box, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) last = b;
            QWidget* w = platform::widgetOf(last);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        }
    });
    int answer = (c.custom ? BWCCMessageBox : MessageBox)(frame, "Kurse\nSpeichern ?", "Meldung", c.flags);
    platform::setIdleHook({});
    idleFor = nullptr;

    ASSERT_NE(box, 0);
    EXPECT_TRUE(isDialog);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_GE(std::count(idles.begin(), idles.end(), box), 1);
    EXPECT_EQ(names, c.buttons);
    if (c.escapeAnswer) {
        EXPECT_EQ(answer, c.escapeAnswer);
        EXPECT_EQ(answerAfterEscape, -1) << "Esc answered at once";
    } else {
        EXPECT_EQ(answerAfterEscape, 0);
    }
    // The grey face at the corner, and the icon in the 16 colours at the top left.
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(QColor(face.pixel(2, 2)), QColor(192, 192, 192));
    bool iconColourSeen = false;
    for (int y = 12; y < 44; ++y)
        for (int x = 12; x < 44; ++x) {
            QRgb p = face.pixel(x, y) & 0xFFFFFF;
            iconColourSeen = iconColourSeen || p == (c.iconColour & 0xFFFFFF);
            for (int channel : {qRed(p), qGreen(p), qBlue(p)})
                EXPECT_TRUE(channel == 0 || channel == 128 || channel == 192 || channel == 255) << x << "," << y;
        }
    EXPECT_TRUE(iconColourSeen);
    platform::resetWindows();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxDialog,
    ::testing::Values(
        WaitingBoxCase{"QuestionYesNo", MB_YESNO | MB_ICONQUESTION, true, {"Ja", "Nein"}, 0, qRgb(0, 0, 128)},
        WaitingBoxCase{"StopOk", MB_OK | MB_ICONSTOP, false, {"OK"}, IDOK, qRgb(255, 0, 0)},
        WaitingBoxCase{"ExclamationOkCancel",
                       MB_OKCANCEL | MB_ICONEXCLAMATION,
                       true,
                       {"OK", "Abbrechen"},
                       IDCANCEL,
                       qRgb(255, 255, 0)},
        WaitingBoxCase{"InformationRetryCancel",
                       MB_RETRYCANCEL | MB_ICONINFORMATION,
                       false,
                       {"Wiederholen", "Abbrechen"},
                       IDCANCEL,
                       qRgb(0, 0, 255)}),
    [](const ::testing::TestParamInfo<WaitingBoxCase>& info) { return std::string(info.param.name); });

// A window manager draws the caption in its bold title font between the window's icon and
// three title buttons: a short box is made wide enough for that, a long one keeps its width.
QSize boxSize(bool custom, const char* text, const char* caption) {
    QSize size;
    platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
        size = platform::widgetOf(GetActiveWindow())->size();
        return IDOK;
    });
    (custom ? BWCCMessageBox : MessageBox)(0, text, caption, MB_OK);
    platform::setMessageBoxHook({});
    platform::resetWindows();
    return size;
}

int boldTitleWidth(const char* caption) {
    platform::ensureQtApplication();
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(QString::fromLatin1(caption));
}

TEST(MessageBoxes, ShortBoxesLeaveTheCaptionRoomUnderAWindowManager) {
    struct Case {
        bool custom;
        const char* text;
    };
    const char* longText =
        "Die Kursdatei C:\\KQ_DATEN\\KURSE.QXD ist besch\xe4"
        "digt und wird neu angelegt";
    for (Case c : {Case{false, "OK"}, Case{true, "Test"}, Case{true, "Nur folgende Adressen\nsind g\xfcltig"}}) {
        SCOPED_TRACE(c.text);
        for (const char* caption : {"Meldung", "Meldung!"})
            // The icon and three title buttons take at least 20 pixels each.
            EXPECT_GE(boxSize(c.custom, c.text, caption).width(), boldTitleWidth(caption) + 4 * 20) << caption;
    }
    for (bool custom : {false, true}) {
        const QSize wide = boxSize(custom, longText, "");
        EXPECT_GT(wide.width(), boldTitleWidth("Meldung!") + 200);
        EXPECT_EQ(boxSize(custom, longText, "Meldung!"), wide);
    }
}

TEST(MessageBoxes, TextAndCaptionReachAssistiveTechnologyAndTheFocusReturns) {
    RegisterDialogTemplate(app, form);
    Trace local;
    trace = &local;
    std::string name, description;
    QAccessible::Role boxRole = QAccessible::NoRole;
    local.handler = [&](HWND h, UINT m, WPARAM w, LPARAM) -> BOOL {
        if (m == WM_COMMAND && w == 998) {
            platform::setMessageBoxHook([&](const platform::MessageBoxInfo&) {
                QWidget* active = QApplication::activeWindow();
                name = platform::qt::toAnsi(active->accessibleName());
                boxRole = QAccessible::queryAccessibleInterface(active)->role();
                description = platform::qt::toAnsi(active->accessibleDescription());
                return IDOK;
            });
            BWCCMessageBox(h,
                           "Bitte \xfc"
                           "berpr\xfc"
                           "fen",
                           "Hinweis", MB_OK);
            platform::setMessageBoxHook({});
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL) {
            EndDialog(h, 5);
            return TRUE;
        }
        return m == WM_INITDIALOG;
    };
    ScriptedUser user;
    int focusAfter = 0;
    user.then([&] { user.click(998); }).then([&] {
        focusAfter = user.focusId();
        user.click(IDCANCEL);
    });
    EXPECT_EQ(user.run([&] { return DialogBoxParam(app, MAKEINTRESOURCE(500), 0, proc(), 0); }), 5);
    EXPECT_EQ(name, "Hinweis");
    EXPECT_EQ(boxRole, QAccessible::AlertMessage);
    EXPECT_EQ(description,
              "Bitte \xfc"
              "berpr\xfc"
              "fen");
    EXPECT_EQ(focusAfter, 998);
    trace = nullptr;
    platform::resetWindows();
}

}  // namespace
