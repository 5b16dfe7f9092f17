/*
 * Tests the symbol picker and its list model against six entries in three groups. The model tests
 * check on their own its order, filtering, notes and code lookup. The fixture shows a picker,
 * gives focus to its line edit and spies on Chosen. Each picker test types, clicks or presses
 * keys, then reads the rows, whether the popup is shown and the codes emitted.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "widgets/symbolpicker.h"

namespace {

// The entries are out of order both across groups and within FOREX, so sorting shows. EURUSD in
// FOREX and EURO in JSE let one filter match entries in two groups.
std::vector<TQVPickerEntry> Entries() {
    return {
        {QStringLiteral("FOREX"), QStringLiteral("GBPUSD"), QStringLiteral("Pound / Dollar")},
        {QStringLiteral("FOREX"), QStringLiteral("EURUSD"), QStringLiteral("Euro / Dollar")},
        {QStringLiteral("JSE"), QStringLiteral("NPN"), QStringLiteral("Naspers")},
        {QStringLiteral("FOREX"), QStringLiteral("USDJPY"), QStringLiteral("Dollar / Yen")},
        {QStringLiteral("EUREX"), QStringLiteral("FDAX"), QStringLiteral("DAX Future")},
        {QStringLiteral("JSE"), QStringLiteral("EURO"), QStringLiteral("Euro Holdings")},
    };
}

// The rows as "#GROUP" headings and codes.
QStringList Rows(const TQVSymbolListModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString text = model.index(row, 0).data().toString();
        // A heading is prefixed with '#', so one list shows both where the headings fall and which
        // codes sit under them. An entry with an empty group gives a heading of just '#'.
        rows.append(model.IsHeading(row) ? QLatin1Char('#') + text : text);
    }
    return rows;
}

class SymbolPickerTest : public ::testing::Test {
  protected:
    SymbolPickerTest() {
        picker.SetEntries(Entries());
        picker.resize(160, 24);
        picker.show();
        // The picker waits until its window is exposed before taking focus, so the key clicks in
        // the tests reach a visible widget.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        picker.LineEdit()->setFocus();
    }

    TQVSymbolPicker picker;
    // Each emission of Chosen is recorded, and chosen[i][0] is the code of the i-th choice.
    QSignalSpy chosen{&picker, &TQVSymbolPicker::Chosen};
};

TEST(SymbolListModelTest, GroupsAndCodesAscendWithAHeadingPerGroup) {
    TQVSymbolListModel model;
    model.SetEntries(Entries());
    // The groups ascend as EUREX, FOREX, JSE, with one heading row each, and the codes ascend
    // within their group.
    EXPECT_EQ(Rows(model), QStringList({"#EUREX", "FDAX", "#FOREX", "EURUSD", "GBPUSD", "USDJPY",
                                        "#JSE", "EURO", "NPN"}));
    // Row 3 is EURUSD, and column 1 holds its name.
    EXPECT_EQ(model.index(3, 1).data().toString(), QStringLiteral("Euro / Dollar"));
    // Heading rows cannot be selected, while entry rows can.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsSelectable);
}

TEST(SymbolListModelTest, FilterMatchesCodeOrNameIgnoringCaseAndDropsEmptyGroups) {
    TQVSymbolListModel model;
    model.SetEntries(Entries());
    // "eur" matches EURUSD and EURO by code, ignoring case. Nothing in EUREX matches, so its
    // heading goes too. MatchCount counts the 2 entries and not the headings.
    model.SetFilter(QStringLiteral("eur"));
    EXPECT_EQ(Rows(model), QStringList({"#FOREX", "EURUSD", "#JSE", "EURO"}));
    EXPECT_EQ(model.MatchCount(), 2);
    // "dollar" matches only by name, here all three FOREX names.
    model.SetFilter(QStringLiteral("dollar"));
    EXPECT_EQ(Rows(model), QStringList({"#FOREX", "EURUSD", "GBPUSD", "USDJPY"}));
    model.SetFilter(QStringLiteral("zzz"));
    // With no match, not even a heading row remains.
    EXPECT_EQ(model.rowCount(), 0);
}

// An entry that cannot be used shows a warning sign and says why in its tool tip; the others
// show their code and name.
TEST(SymbolListModelTest, AnEntryWithANoteIsMarkedAndSaysWhyInItsToolTip) {
    TQVSymbolListModel model;
    // The fourth field is the note; only ABC has one.
    model.SetEntries({{"", "ABC", "ABC.csv", "ABC.csv is empty"}, {"", "XYZ", "XYZ.csv"}});
    // The empty group still gets a heading row, written here as "#".
    ASSERT_EQ(Rows(model), QStringList({"#", "ABC", "XYZ"}));
    for (const int column : {0, 1}) {
        EXPECT_EQ(model.index(1, column).data(Qt::ToolTipRole).toString(),
                  QStringLiteral("ABC.csv is empty"));
    }
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("ABC.csv"));
    // Only the entry with a note carries a decoration.
    EXPECT_FALSE(model.index(1, 1).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(model.index(2, 1).data(Qt::DecorationRole).isNull());
    // Without a note, the tool tip is the entry's name.
    EXPECT_EQ(model.index(2, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("XYZ.csv"));
    // A note does not make the entry unselectable.
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsSelectable);
}

TEST(SymbolListModelTest, FindCodeIsExactOrTheOneCodeEqualIgnoringCase) {
    TQVSymbolListModel model;
    std::vector<TQVPickerEntry> entries = Entries();
    // The added "Npn" makes "npn" equal to two codes when case is ignored.
    entries.push_back({QStringLiteral("JSE"), QStringLiteral("Npn"), QStringLiteral("Other")});
    model.SetEntries(entries);
    EXPECT_EQ(model.FindCode(QStringLiteral("EURUSD"))->Name, QStringLiteral("Euro / Dollar"));
    EXPECT_EQ(model.FindCode(QStringLiteral("eurusd"))->Code, QStringLiteral("EURUSD"));
    EXPECT_EQ(model.FindCode(QStringLiteral("Npn"))->Name, QStringLiteral("Other"));
    // An ambiguous case-insensitive match gives nullptr, not the first of the two.
    EXPECT_EQ(model.FindCode(QStringLiteral("npn")), nullptr) << "two codes equal it";
    EXPECT_EQ(model.FindCode(QStringLiteral("EUR")), nullptr) << "no partial match";
}

TEST_F(SymbolPickerTest, TypingNarrowsTheListAndEnterOnAnExactCodeTakesIt) {
    // Typing opens and filters the list but chooses nothing.
    QTest::keyClicks(picker.LineEdit(), QStringLiteral("EUR"));
    ASSERT_TRUE(picker.IsPopupShown());
    EXPECT_EQ(Rows(picker.Model()), QStringList({"#FOREX", "EURUSD", "#JSE", "EURO"}));
    EXPECT_TRUE(chosen.isEmpty());

    QTest::keyClicks(picker.LineEdit(), QStringLiteral("USD"));
    // The text is now EURUSD, an exact code, so Return emits it and closes the list.
    QTest::keyClick(picker.LineEdit(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("EURUSD"));
    EXPECT_FALSE(picker.IsPopupShown());
}

TEST_F(SymbolPickerTest, ArrowKeysSkipHeadingsAndEnterTakesTheHighlightedEntry) {
    QTest::keyClicks(picker.LineEdit(), QStringLiteral("eur"));
    // The first Down lands on row 1 (EURUSD), passing over the FOREX heading at row 0.
    QTest::keyClick(picker.LineEdit(), Qt::Key_Down);
    EXPECT_EQ(picker.PopupView()->currentIndex().row(), 1);
    QTest::keyClick(picker.LineEdit(), Qt::Key_Down);
    EXPECT_EQ(picker.PopupView()->currentIndex().row(), 3) << "the JSE heading is passed over";
    // Return takes the highlighted row over the typed "eur" and writes its code into the line
    // edit.
    QTest::keyClick(picker.LineEdit(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("EURO"));
    EXPECT_EQ(picker.Text(), QStringLiteral("EURO"));
}

TEST_F(SymbolPickerTest, EnterTakesTheCodeIgnoringCaseOrTheTextAsTyped) {
    // "npn" equals only NPN when case is ignored, so NPN is emitted.
    QTest::keyClicks(picker.LineEdit(), QStringLiteral("npn"));
    QTest::keyClick(picker.LineEdit(), Qt::Key_Return);
    picker.SetText(QStringLiteral("UNKNOWN"));
    // Key_Enter acts like Return. With no code matching, the text is emitted as typed.
    QTest::keyClick(picker.LineEdit(), Qt::Key_Enter);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("NPN"));
    EXPECT_EQ(chosen[1][0].toString(), QStringLiteral("UNKNOWN"));
}

TEST_F(SymbolPickerTest, AClickOnAnEntryTakesItAndOnAHeadingDoesNothing) {
    picker.ShowPopup();
    QTreeView* view = picker.PopupView();
    ASSERT_TRUE(picker.IsPopupShown());
    // The popup is a window of its own, and it must be exposed before clicks reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const auto click = [view](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    };
    // Unfiltered, the rows run #EUREX, FDAX, #FOREX, EURUSD, GBPUSD, so row 0 is a heading and row
    // 4 is GBPUSD.
    click(0);
    EXPECT_TRUE(chosen.isEmpty());
    click(4);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("GBPUSD"));
    EXPECT_FALSE(picker.IsPopupShown());
}

TEST_F(SymbolPickerTest, EscapeClosesTheListAndDisablingHidesIt) {
    // "U" matches several entries, which opens the list.
    QTest::keyClicks(picker.LineEdit(), QStringLiteral("U"));
    ASSERT_TRUE(picker.IsPopupShown());
    QTest::keyClick(picker.LineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(picker.IsPopupShown());
    picker.ShowPopup();
    // Disabling the picker hides an open list, and ShowPopup on a disabled picker then shows
    // nothing.
    picker.setEnabled(false);
    EXPECT_FALSE(picker.IsPopupShown());
    picker.ShowPopup();
    EXPECT_FALSE(picker.IsPopupShown());
    EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
