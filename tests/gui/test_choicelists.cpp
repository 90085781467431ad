// The display order of the engine and site lists, independent of any window.
#include "core/ui/qtext.h"
#include "mainwin/choicelists.h"

#include <QTest>

using namespace lodestar;

class TestChoiceLists : public QObject {
    Q_OBJECT
private slots:
    void namesSortIgnoringCase_data();
    void namesSortIgnoringCase();
};

void TestChoiceLists::namesSortIgnoringCase_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("mixed case") << QStringList{"beta", "Alpha", "gamma", "Delta"}
                                << QStringList{"Alpha", "beta", "Delta", "gamma"};
    QTest::newRow("prefix first") << QStringList{"AltaVista2", "altavista", "Alta"}
                                  << QStringList{"Alta", "altavista", "AltaVista2"};
    // Names equal but for case always come out in the same order, whatever order they came in.
    QTest::newRow("equal but for case, one way")
        << QStringList{"alpha", "ALPHA", "Alpha"} << QStringList{"ALPHA", "Alpha", "alpha"};
    QTest::newRow("equal but for case, other way")
        << QStringList{"Alpha", "alpha", "ALPHA"} << QStringList{"ALPHA", "Alpha", "alpha"};
    // Only ASCII letters fold: UTF-8 bytes sort after them, unchanged.
    QTest::newRow("non-ASCII after ASCII")
        << QStringList{"Élan", "zeta", "Apple"} << QStringList{"Apple", "zeta", "Élan"};
}

void TestChoiceLists::namesSortIgnoringCase() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, shown);
    QCOMPARE(toQ(sortedIgnoringCase(fromQ(names))), shown);
}

QTEST_APPLESS_MAIN(TestChoiceLists)
#include "test_choicelists.moc"
