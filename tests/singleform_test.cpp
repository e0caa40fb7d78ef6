/*
 * Drives a form built on TF_Single_Form5 through real Qt events to pin down its tool bar, its
 * Enter key handling and its Sair action. Screen builds the form with four focusable widgets,
 * shows and activates it, and pressEnter then sends a Return key to whichever widget has the
 * focus. A test therefore sets the focus and the current cell before it presses, and reads both
 * back afterwards.
 */
#include "singleform.h"

#include "qtprinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A screen with a plain table, a library grid, a memo and a text box, in that tab order.
struct Screen {
    // Declared before the widgets because their initializers take its address as parent; the form
    // then owns and deletes them.
    TF_Single_Form5 form;
    QStandardItemModel model{2, 3};
    QTableView* table = new QTableView(&form);
    QTableView* grid = new QTableView(&form);
    QPlainTextEdit* memo = new QPlainTextEdit(&form);
    QLineEdit* edit = new QLineEdit(&form);

    Screen() {
        table->setModel(&model);
        grid->setModel(&model);
        // This property is the only difference between the two views, which even share one model:
        // with it Enter leaves the grid, without it Enter moves along the row.
        grid->setProperty("zorvaGrid", true);
        for (QWidget* w : {static_cast<QWidget*>(table), static_cast<QWidget*>(grid),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(edit)})
            form.body()->addWidget(w);
        form.show();
        QApplication::setActiveWindow(&form);
        // Delivers the pending show and activation events, so that focusWidget() has a widget to
        // return when pressEnter asks for it.
        QApplication::processEvents();
    }
    void pressEnter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QApplication::processEvents();
    }
};

} // namespace

TEST(SingleForm, ToolBarStartsWithSair) {
    TF_Single_Form5 form;
    EXPECT_EQ(form.B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(form.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    EXPECT_EQ(form.B_Sair->minimumSize(), QSize(70, 26));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
}

TEST(SingleForm, EnterMovesAcrossAPlainTableAndWrapsToTheFirstColumn) {
    Screen screen;
    screen.table->setFocus();
    screen.table->setCurrentIndex(screen.model.index(1, 1));
    screen.pressEnter();
    EXPECT_EQ(screen.table->currentIndex(), screen.model.index(1, 2));
    // Column 2 is the last of three, so the next Enter goes back to column 0 of the same row and
    // the focus stays in the table.
    screen.pressEnter();
    EXPECT_EQ(screen.table->currentIndex(), screen.model.index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), screen.table);
}

TEST(SingleForm, EnterLeavesALibraryGridAndANewLineStaysInAMemo) {
    Screen screen;
    screen.grid->setFocus();
    screen.grid->setCurrentIndex(screen.model.index(0, 2));
    screen.pressEnter();
    EXPECT_EQ(QApplication::focusWidget(), screen.memo);
    EXPECT_EQ(screen.grid->currentIndex(), screen.model.index(0, 2));

    screen.memo->setPlainText(QStringLiteral("a"));
    screen.memo->moveCursor(QTextCursor::End);
    screen.pressEnter();
    EXPECT_EQ(screen.memo->toPlainText(), QStringLiteral("a\n"));
    EXPECT_EQ(QApplication::focusWidget(), screen.memo);

    screen.edit->setFocus();
    screen.pressEnter();
    EXPECT_NE(QApplication::focusWidget(), screen.edit);
}

TEST(SingleForm, SairClosesTheScreen) {
    Screen screen;
    ASSERT_TRUE(screen.form.isVisible());
    screen.form.Sair1Click();
    EXPECT_FALSE(screen.form.isVisible());
}
