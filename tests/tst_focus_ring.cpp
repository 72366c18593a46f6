// The keyboard focus on the buttons and the tick box as the user sees it, in
// the toolkit's own look and with the sample style sheet: a 2 px ring that
// hover does not draw.

#include "focus_ring_style.h"
#include "support.h"
#include "widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTest>

class TestFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ring_data();
    void ring();
    void tick_box_takes_a_click_in_its_middle_data();
    void tick_box_takes_a_click_in_its_middle();

private:
    QScopedPointer<Widget> w;
};

void TestFocusRing::initTestCase()
{
    qApp->setStyle(new FocusRingStyle(qApp->style()->objectName()));
}

void TestFocusRing::init()
{
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
}

void TestFocusRing::cleanup()
{
    w.reset();
    qApp->setStyleSheet(QString());
}

static void add_looks()
{
    QTest::addColumn<bool>("sheet");
}

// Widths of the runs of `colour` along the middle row of `image`.
static QList<int> runs_of(const QImage &image, QColor colour)
{
    QList<int> runs;
    int run = 0;
    const int y = image.height() / 2;
    for (int x = 0; x <= image.width(); ++x) {
        const QColor at = x < image.width() ? image.pixelColor(x, y) : QColor();
        const bool near = x < image.width() && qAbs(at.red() - colour.red()) < 24
            && qAbs(at.green() - colour.green()) < 24 && qAbs(at.blue() - colour.blue()) < 24;
        if (near) {
            ++run;
        } else if (run) {
            runs << run;
            run = 0;
        }
    }
    return runs;
}

void TestFocusRing::ring_data()
{
    add_looks();
    QTest::addColumn<QString>("name");
    for (const char *name : {"Btn_CLR", "ConnectButton", "checkBox1"}) {
        QTest::addRow("%s, plain", name) << false << name;
        QTest::addRow("%s, style sheet", name) << true << name;
    }
}

// Reached by Tab from the name field, as a user does it.
void TestFocusRing::ring()
{
    QFETCH(bool, sheet);
    QFETCH(QString, name);
    if (sheet)
        qApp->setStyleSheet(sample_style_sheet());
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    QWidget *target = child(w.data(), qPrintable(name));
    const QColor colour = sheet ? QColor(0x1b4f72) : target->palette().color(QPalette::Highlight);

    // Hovered only: no ring.
    target->setAttribute(Qt::WA_UnderMouse);
    QCOMPARE(runs_of(target->grab().toImage(), colour), QList<int>());
    target->setAttribute(Qt::WA_UnderMouse, false);

    child(w.data(), "lineEdit1")->setFocus();
    for (int i = 0; i < 10 && !target->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(target->hasFocus());
    // Its left and its right side, 2 px each.
    QCOMPARE(runs_of(target->grab().toImage(), colour), QList<int>({2, 2}));
}

void TestFocusRing::tick_box_takes_a_click_in_its_middle_data()
{
    add_looks();
    QTest::newRow("plain") << false;
    QTest::newRow("style sheet") << true;
}

// The box is drawn in the middle of its field, and a click there ticks it.
void TestFocusRing::tick_box_takes_a_click_in_its_middle()
{
    QFETCH(bool, sheet);
    if (sheet)
        qApp->setStyleSheet(sample_style_sheet());
    w.reset(new Widget);
    QVERIFY(show_active(w.data()));
    auto *box = child<QCheckBox>(w.data(), "checkBox1");
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!box->isChecked());
}

QTEST_MAIN(TestFocusRing)
#include "tst_focus_ring.moc"
