// Bytes through widgets: UTF-8 is shown as such and anything else as Latin-1, and a text that nobody
// edited comes back as the very bytes it was set from, in every kind of widget the windows use.
#include "widgets/kepttext.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using namespace lodestar;

class TestKeptText : public QObject {
    Q_OBJECT
private slots:
    void showsAndGivesBack_data();
    void showsAndGivesBack();
    void widgetsGiveBackWhatTheyWereSet();
    void memoLinesKeepTheirBytesWhereverTheyMove();
};

void TestKeptText::showsAndGivesBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("editedBytes");
    const QString cafe = QStringLiteral("Caf\u00e9");
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9") << cafe << cafe + 's' << QByteArray("Caf\xC3\xA9s");
    QTest::newRow("Latin-1 edited in Latin-1")
        << QByteArray("Caf\xE9") << cafe << cafe + 's' << QByteArray("Caf\xE9s");
    QTest::newRow("Latin-1 edited beyond it") << QByteArray("Caf\xE9") << cafe << cafe + QStringLiteral(" \u20ac")
                                              << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC");
    QTest::newRow("UTF-8 cut short") << QByteArray("ab\xC3") << QStringLiteral("ab\u00c3") << QStringLiteral("abc")
                                     << QByteArray("abc");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ed\u00a0\u0080")
                                       << QStringLiteral("x") << QByteArray("x");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFid") << QStringLiteral("\ufeffid")
                                     << QStringLiteral("id") << QByteArray("id");
    QTest::newRow("empty") << QByteArray() << QString() << QStringLiteral("\u00e9") << QByteArray("\xC3\xA9");
}

void TestKeptText::showsAndGivesBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QString, edited);
    QFETCH(QByteArray, editedBytes);
    const KeptText kept(bytes.toStdString());
    QCOMPARE(kept.shown(), shown);
    QCOMPARE(toQ(bytes.toStdString()), shown);
    QCOMPARE(QByteArray::fromStdString(kept.bytesFor(shown)), bytes);
    QCOMPARE(QByteArray::fromStdString(kept.bytesFor(edited)), editedBytes);
}

void TestKeptText::widgetsGiveBackWhatTheyWereSet() {
    const std::string latin1 = "Caf\xE9 cr\xE8me";
    const QString shown = QStringLiteral("Caf\u00e9 cr\u00e8me");

    QLineEdit edit;
    setLineText(&edit, latin1);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(lineText(&edit), latin1);
    edit.setText(shown + QStringLiteral("!"));
    QCOMPARE(lineText(&edit), latin1 + "!");
    QLineEdit typed; // never set from bytes: what is typed is UTF-8
    typed.setText(shown);
    QCOMPARE(lineText(&typed), std::string("Caf\xC3\xA9 cr\xC3\xA8me"));

    QLabel label;
    setLabelText(&label, latin1);
    QCOMPARE(labelText(&label), latin1);

    // A page's source: its line ends too come back as they were.
    const std::string page = "<p>Caf\xE9</p>\r\n<p>Th\xE9</p>\r\n";
    QPlainTextEdit source;
    setMemoText(&source, page);
    QCOMPARE(memoText(&source), page);
    source.appendPlainText(QStringLiteral("<p>x</p>"));
    QVERIFY(memoText(&source).starts_with("<p>Caf\xE9</p>"));

    QListWidget list;
    auto* entry = new QListWidgetItem(&list);
    setItemText(entry, latin1);
    QCOMPARE(entry->text(), shown);
    QCOMPARE(itemText(entry), latin1);
    auto* plain = new QListWidgetItem(shown, &list);
    QCOMPARE(itemText(plain), std::string("Caf\xC3\xA9 cr\xC3\xA8me"));

    QTableWidget grid(1, 1);
    grid.setItem(0, 0, new QTableWidgetItem);
    setItemText(grid.item(0, 0), latin1);
    QCOMPARE(itemText(grid.item(0, 0)), latin1);
    grid.item(0, 0)->setText(QStringLiteral("Th\u00e9"));
    QCOMPARE(itemText(grid.item(0, 0)), std::string("Th\xE9"));

    QComboBox combo;
    combo.addItems({QStringLiteral("English"), QStringLiteral("German")});
    addItemText(&combo, "Fran\xE7"
                        "ais");
    combo.setCurrentIndex(2);
    QCOMPARE(combo.currentText(), QStringLiteral("Fran\u00e7ais"));
    QCOMPARE(currentItemText(&combo), std::string("Fran\xE7"
                                                  "ais"));
    combo.setCurrentIndex(1);
    QCOMPARE(currentItemText(&combo), std::string("German"));
}

void TestKeptText::memoLinesKeepTheirBytesWhereverTheyMove() {
    QPlainTextEdit memo;
    const Lines latin1{"1", "Caf\xE9", "2", "Th\xE9"};
    setMemoLines(&memo, latin1);
    QCOMPARE(memo.toPlainText(), QStringLiteral("1\nCaf\u00e9\n2\nTh\u00e9"));
    QCOMPARE(memoLines(&memo), latin1);

    // Lines put in before and between: the ones set keep their bytes; new and edited ones take the
    // encoding of the line at their place.
    memo.setPlainText(QStringLiteral("0\nZ\u00fcrich\n1\nCaf\u00e9\n2\nTh\u00e9s"));
    QCOMPARE(memoLines(&memo), (Lines{"0", "Z\xFCrich", "1", "Caf\xE9", "2", "Th\xE9s"}));

    // The same text shown from other bytes is set anew: nothing of the old bytes stays behind.
    setMemoLines(&memo, {"1", "Caf\xC3\xA9", "2", "Th\xC3\xA9"});
    QCOMPARE(memoLines(&memo), (Lines{"1", "Caf\xC3\xA9", "2", "Th\xC3\xA9"}));
    memo.setPlainText(QStringLiteral("1\nCaf\u00e9\n3\nTh\u00e9"));
    QCOMPARE(memoLines(&memo), (Lines{"1", "Caf\xC3\xA9", "3", "Th\xC3\xA9"}));
}

QTEST_MAIN(TestKeptText)
#include "test_kepttext.moc"
