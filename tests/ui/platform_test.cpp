// The Qt prompter and the shared screen helpers (keyboard rules, focus-loss closing).
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "base/prompter.h"
#include "platform/focus_closer.h"
#include "platform/key_filter.h"
#include "platform/qt_prompter.h"

using namespace lw;

namespace {

// Runs f on the next modal window that opens.
template <class F> void onModal(F f) {
    // A zero-delay timer fires once an event loop runs, which is inside the modal dialog opened by
    // the call that follows. An ASSERT failure only leaves this lambda; the dialog stays open.
    QTimer::singleShot(0, [f] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        f(m);
    });
}

} // namespace

TEST(QtPrompter, ShowsTitleTextIconAndDefaultButtonAndReturnsTheChoice) {
    platform::QtPrompter prompter;
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon{};
    QMessageBox::StandardButton seenDefault{};
    onModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        seenIcon = box->icon();
        seenDefault = box->standardButton(box->defaultButton());
        box->button(QMessageBox::No)->click();
    });
    // The text mixes "\r" and "\r\n" line ends; the box shows both as "\n".
    const auto a = prompter.ask(base::Prompt{"Save Your Changes ?", "Line one\rLine two\r\nthree",
                                             base::Buttons::YesNoCancel, base::Icon::Question, 3});
    EXPECT_EQ(a, base::Answer::No);
    EXPECT_EQ(seenTitle, "Save Your Changes ?");
    EXPECT_EQ(seenText, "Line one\nLine two\nthree");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(seenDefault, QMessageBox::Cancel);
}

TEST(QtPrompter, InputGivesTheTypedTextAndCancelGivesEmpty) {
    platform::QtPrompter prompter;
    onModal([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->textValue(), "0");
        d->setTextValue("1200");
        d->accept();
    });
    // The dialog opens with the default "0"; the typed "1200" is what input returns.
    EXPECT_EQ(prompter.input({"Track Elevation", "What is it?", "0"}), "1200");
    // Rejecting the dialog makes input return an empty string, the same as no text.
    onModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(prompter.input({"Track Elevation", "What is it?", "0"}), "");
}

class KeyboardRules : public ::testing::Test {
protected:
    // Every widget is a child of screen, so screen deletes them. The order they are added, a, then
    // list, then c, is the focus order the tests step through.
    void SetUp() override {
        auto* l = new QVBoxLayout(&screen);
        a = new QLineEdit(&screen);
        list = new QComboBox(&screen);
        list->addItems({"zero", "one", "two"});
        list->setCurrentIndex(1);
        c = new QLineEdit(&screen);
        l->addWidget(a);
        l->addWidget(list);
        l->addWidget(c);
        // The filter is installed after the children exist and before the window is shown.
        platform::KeyboardFilter::install(&screen);
        screen.show();
        // The window must be active for key clicks to reach the focused widget.
        QApplication::setActiveWindow(&screen);
        a->setFocus();
    }
    QWidget screen;
    QLineEdit* a = nullptr;
    QComboBox* list = nullptr;
    QLineEdit* c = nullptr;
};

TEST_F(KeyboardRules, EnterActsAsTab) {
    // Return on a line edit and Enter on a list both move focus to the next widget.
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_TRUE(c->hasFocus());
}

TEST_F(KeyboardRules, ArrowsMoveTheFocusAndLeaveTheListChoice) {
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    // Down on the list moves focus to c instead of changing the choice, so index 1 is kept both
    // ways.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(list->currentIndex(), 1);
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST(FocusLossCloser, OwnWindowsBelongToTheScreenOthersDoNot) {
    QWidget screen;
    auto* child = new QDialog(&screen);
    auto* grandChild = new QLineEdit(child);
    QWidget stranger;
    // A widget belongs to the screen if it is the screen itself or any descendant, such as a
    // dialog's line edit. An unrelated widget and null do not.
    EXPECT_TRUE(platform::FocusLossCloser::belongsTo(&screen, &screen));
    EXPECT_TRUE(platform::FocusLossCloser::belongsTo(child, &screen));
    EXPECT_TRUE(platform::FocusLossCloser::belongsTo(grandChild, &screen));
    EXPECT_FALSE(platform::FocusLossCloser::belongsTo(&stranger, &screen));
    EXPECT_FALSE(platform::FocusLossCloser::belongsTo(nullptr, &screen));
}

TEST(FocusLossCloser, ActivatingAForeignWindowCallsOnLostButAnOwnChildDoesNot) {
    QWidget screen;
    int lost = 0;
    // The closer is parented to screen and is deleted with it. The callback counts losses.
    new platform::FocusLossCloser(&screen, [&] { ++lost; });
    screen.show();
    QApplication::setActiveWindow(&screen);
    auto* child = new QDialog(&screen);
    child->show();
    QApplication::setActiveWindow(child);
    // processEvents delivers the activation changes before the count is read.
    QApplication::processEvents();
    EXPECT_EQ(lost, 0);
    // The screen is made active again, so the one counted loss comes from activating the stranger.
    QApplication::setActiveWindow(&screen);
    QWidget stranger;
    stranger.show();
    QApplication::setActiveWindow(&stranger);
    QApplication::processEvents();
    EXPECT_EQ(lost, 1);
}
