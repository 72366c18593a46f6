// Where the window opens for a stored position: where it says while the
// title bar can be grabbed on a screen, on the nearest screen otherwise.

#include "window_position.h"

#include <QTest>

#include <limits>

using Screens = QVector<QRect>;
// Test columns are looked up by metatype, so a list of screens has to be one to serve as a column.
Q_DECLARE_METATYPE(Screens)

class TestWindowPosition : public QObject
{
    Q_OBJECT

private slots:
    void position_data();
    void position();
};

// Each row runs position() once; the column names must match the variables fetched there. The
// expected numbers hold only for the 612 by 164 window it passes.
void TestWindowPosition::position_data()
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    const Screens one = {QRect(0, 0, 1920, 1080)};
    // The second screen starts where the first ends and spans x 1920 to 3199, but reaches 360 px
    // lower.
    const Screens two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1440)};
    const Screens panel = {QRect(0, 30, 1920, 1050)}; // a panel along the top

    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QPoint>("opens");
    QTest::newRow("on the screen") << one << QPoint(100, 50) << QPoint(100, 50);
    QTest::newRow("top-left corner") << one << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("partly off the left, title bar shows")
        << one << QPoint(-300, 10) << QPoint(-300, 10);
    QTest::newRow("40 px of the title bar show") << one << QPoint(1880, 10) << QPoint(1880, 10);
    // One pixel too few, so x moves until the right edges meet: 1920 - 612 = 1308. y was fine and
    // stays.
    QTest::newRow("39 px of the title bar show") << one << QPoint(1881, 10) << QPoint(1308, 10);
    QTest::newRow("half the title bar above the top") << one << QPoint(5, -12) << QPoint(5, -12);
    QTest::newRow("more than half above the top") << one << QPoint(5, -13) << QPoint(5, 0);
    QTest::newRow("only the bottom edge's strip shows")
        << one << QPoint(5, 1068) << QPoint(5, 1068);
    // 892 = 1080 - 164 - 24: the 24 px title bar is counted on top of the window's height.
    QTest::newRow("below the bottom") << one << QPoint(5, 1069) << QPoint(5, 892);
    QTest::newRow("x far right, y far up, as an int")
        << one << QPoint(1215752191, -5000) << QPoint(1308, 0);
    // max + 612 does not fit an int, so this row catches edge sums done in plain int.
    QTest::newRow("largest x, smallest y") << one << QPoint(max, min) << QPoint(1308, 0);
    QTest::newRow("smallest x, largest y") << one << QPoint(min, max) << QPoint(0, 892);
    QTest::newRow("on the second screen") << two << QPoint(2000, 1200) << QPoint(2000, 1200);
    QTest::newRow("across both screens") << two << QPoint(1600, 100) << QPoint(1600, 100);
    QTest::newRow("beyond the second screen") << two << QPoint(5000, 100) << QPoint(2588, 100);
    QTest::newRow("below the shorter screen: onto it")
        << two << QPoint(100, 1300) << QPoint(100, 892);
    QTest::newRow("under a panel") << panel << QPoint(100, 0) << QPoint(100, 30);
    // 612 px cannot fit in 500, so the left edge wins over the right.
    QTest::newRow("wider than the screen")
        << Screens {QRect(0, 0, 500, 400)} << QPoint(-2000, 10) << QPoint(0, 10);
    // With nothing to measure against, the wanted point comes back unchanged.
    QTest::newRow("no screen known") << Screens() << QPoint(-5000, -5000) << QPoint(-5000, -5000);
}

void TestWindowPosition::position()
{
    QFETCH(Screens, screens);
    QFETCH(QPoint, wanted);
    QFETCH(QPoint, opens);
    QCOMPARE(window_position(wanted, QSize(612, 164), screens), opens);
}

// No application object is created: the screens come from the table, so the result does not depend
// on the real display.
QTEST_APPLESS_MAIN(TestWindowPosition)
#include "tst_window_position.moc"
