// Linked into the program for the wine tests: once the main window is up,
// saves it as window.png and writes to fit.txt in the working folder, for
// each of its texts, the face it is drawn in, the width it needs, the room
// it has and whether its pixels show it whole; then ends the process. The
// tests read it to see that nothing is cut, at each dpi.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QStyleOptionComboBox>
#include <QTextStream>
#include <QTimeEdit>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {

// QLineEdit keeps this much free on either side of its text, and wants one
// pixel beside it and one for the cursor.
const int LINE_EDIT_MARGIN = 2;
const int LINE_EDIT_CURSOR = 2;

// The face the text is drawn in, as its font file names it (the family of
// the Windows name record): the font's own family, "MS Shell Dlg 2", is only
// what was asked for.
QString face(const QFont &font)
{
    const QByteArray t = QRawFont::fromFont(font).fontTable("name");
    const auto u16 = [&t](int at) {
        return at >= 0 && at + 2 <= t.size() ? uchar(t[at]) << 8 | uchar(t[at + 1]) : -1;
    };
    const int count = u16(2), strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const int record = 6 + 12 * i;
        if (u16(record) != 3 || u16(record + 6) != 1)
            continue;
        const int length = u16(record + 8), at = strings + u16(record + 10);
        QString name;
        for (int k = 0; k + 1 < length && u16(at + k) > 0; k += 2)
            name += QChar(u16(at + k));
        return name;
    }
    return QStringLiteral("?");
}

// A line edit scrolls a text wider than its room, so its metrics say little
// about what shows: look at its pixels. Whole when no ink touches its left
// or right edge, where a scrolled or clipped text would be cut.
bool ink_clear_of_edges(QLineEdit *e)
{
    const QImage image = e->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    const auto ink
        = [&](int x, int y) { return std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 64; };
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 1, image.width() - 2, image.width() - 1})
            if (ink(x, y))
                return false;
    return true;
}

struct Fit
{
    QString name, text, face;
    int need, room;
    bool whole;
};

Fit label_fit(const QLabel *l)
{
    const int indent = l->indent() >= 0
        ? l->indent()
        : (l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance('x') / 2 : 0);
    return {l->objectName(),
            l->text(),
            face(l->font()),
            l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + indent,
            l->contentsRect().width(),
            true};
}

Fit edit_fit(const QString &name, QLineEdit *e)
{
    const QMargins m = e->textMargins();
    return {name,
            e->text(),
            face(e->font()),
            e->fontMetrics().horizontalAdvance(e->text()) + LINE_EDIT_CURSOR,
            e->contentsRect().width() - m.left() - m.right() - 2 * LINE_EDIT_MARGIN,
            ink_clear_of_edges(e)};
}

Fit combo_fit(const QComboBox *c)
{
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.currentText = c->currentText();
    const QRect field
        = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    return {c->objectName(), c->currentText(),
            face(c->font()), c->fontMetrics().horizontalAdvance(c->currentText()),
            field.width(),   true};
}

void report(QWidget *window)
{
    QList<Fit> fits;
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (!l->text().isEmpty() && l->pixmap(Qt::ReturnByValue).isNull())
            fits << label_fit(l);
    for (const QTimeEdit *t : window->findChildren<QTimeEdit *>())
        fits << edit_fit(t->objectName(), t->findChild<QLineEdit *>());
    for (const QComboBox *c : window->findChildren<QComboBox *>())
        fits << combo_fit(c);

    window->grab().save(QStringLiteral("window.png"));
    QFile file(QStringLiteral("fit.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::_Exit(3);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "window " << window->width() << 'x' << window->height() << " dpr "
        << window->devicePixelRatioF() << '\n';
    for (const Fit &f : fits)
        out << f.name << '\t' << f.text << '\t' << f.face << '\t' << f.need << '\t' << f.room
            << '\t' << (f.need <= f.room ? "fits" : "scrolls") << '\t'
            << (f.whole ? "whole" : "CUT") << '\n';
    out.flush();
    file.close();
    // No clean shutdown: the program's close asks for confirmation.
    std::_Exit(0);
}

void install_probe()
{
    auto *finder = new QTimer(QCoreApplication::instance());
    QObject::connect(finder, &QTimer::timeout, [finder] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Widget") && w->isVisible()) {
                finder->stop();
                // After the first paint, once the layout has settled.
                QTimer::singleShot(300, [w] { report(w); });
                return;
            }
        }
    });
    finder->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_probe)
