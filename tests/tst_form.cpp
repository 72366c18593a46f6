// The form as the user gets it: widgets, geometry, fonts, states, icons,
// texts, tab order, and that every handler is wired exactly once.

#include "fake_hid.h"
#include "support.h"
#include "widget.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QResource>
#include <QTest>
#include <QTextDocument>
#include <QTimeEdit>

// Holds the main form to constants and tables: place, font, state, tooltip, tab order, spoken name
// and signal wiring of its widgets, and the images built into the program. QtTest runs init()
// before each test function and each data row, so a test gets a form of its own and may resize it,
// enable buttons or cut connections without harm to the next one. A method ending in _data fills
// the rows that the method of the same name then fetches. No test shows the form: it is read
// directly, and events are sent straight to its widgets.
class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void window();
    void widgets_data();
    void widgets();
    void tooltips_data();
    void tooltips();
    void tab_order();
    void widget_properties();
    void images_data();
    void images();
    void handlers_connected_once();
    void disabled_buttons_ignore_clicks();
    void name_field_takes_255_characters();
    void screen_reader_data();
    void screen_reader();

private:
    // Replaced by init(); the new form is built before reset() deletes the old one, so two exist
    // for a moment. The last one goes with the test object, while the application still exists.
    QScopedPointer<Widget> w;
};

// The markup a button's tooltip is wrapped in. tooltips() compares whole strings, so a changed
// size, tag or even the space after the opening quote of the style counts as a difference.
static QString tip(const QString &text)
{
    return QStringLiteral(
               "<html><head/><body><p><span style=\" font-size:18pt;\">%1</span></p></body></html>")
        .arg(text);
}

void TestForm::init()
{
    // Written before the form exists, so that it finds two boxes and two calls and not what an
    // earlier test left in the file.
    write_settings("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n");
    w.reset(new Widget);
}

void TestForm::window()
{
    // These are the values of a form just built; the resizes below change the size, so they have
    // to come after.
    QCOMPARE(w->objectName(), QStringLiteral("Widget"));
    QCOMPARE(w->size(), QSize(612, 164));
    QCOMPARE(w->minimumSize(), QSize(300, 120));
    QCOMPARE(w->maximumSize(), QSize(720, 540));
    QCOMPARE(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w->font().pointSize(), 18);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vellomin"));

    // A fixed size policy speaks to layouts only and does not stop resize(). The minimum and
    // maximum do: 100 x 50 ends at 300 x 120, and 2000 x 2000 at 720 x 540.
    w->resize(100, 50);
    QCOMPARE(w->size(), QSize(300, 120));
    w->resize(2000, 2000);
    QCOMPARE(w->size(), QSize(720, 540));
    // Asked after both resizes: the button is still where widgets_data() has it for the initial
    // size, so it does not move with the window.
    QCOMPARE(child(w.data(), "SaveButton")->geometry(), QRect(500, 100, 41, 41));

    // The state line takes only room that no widget of the form uses.
    const QWidget *state = child(w.data(), "device_state");
    // Direct children only, because deeper ones have coordinates relative to another parent and
    // cannot be compared with the state line. isVisibleTo() is needed as the form is not shown:
    // isVisible() would be false for each widget and nothing would be compared. With the table's
    // numbers, the state line covers x 10 to 390 and y 100 to 140, the nearest button starts at x
    // 400 and the upper row ends at y 80.
    for (const QWidget *other : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != state && other->isVisibleTo(w.data()))
            QVERIFY2(!other->geometry().intersects(state->geometry()),
                     qPrintable(other->objectName()));
    }
}

void TestForm::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("points");
    // Whether the font was set on the widget itself. With false it comes from the form, whose size
    // is 18, so such rows have 18 points too.
    QTest::addColumn<bool>("own_font");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text"); // null: not compared
    // Side of the square icon in pixels; 0 in the rows that are not buttons, where it is not
    // looked at.
    QTest::addColumn<int>("icon_size");

    struct Row
    {
        const char *name;
        const char *cls;
        QRect geometry;
        int points;
        bool own_font;
        bool enabled;
        // nullptr turns into a null QString, which widgets() skips; "" turns into an empty but not
        // null one, which is compared.
        const char *text;
        int icon_size;
    };
    // clang-format off
    const Row rows[] = {
        // pt: point size; own: its own font; on: enabled
        // name           class          geometry                 pt  own    on     text                  icon
        {"lineEdit1",     "QLineEdit",   QRect(350, 40, 241, 41), 24, true,  true,  "",                   0},
        {"SaveButton",    "QPushButton", QRect(500, 100, 41, 41), 18, true,  false, "",                   27},
        {"Btn_CLR",       "QPushButton", QRect(550, 100, 41, 41), 18, false, true,  "",                   27},
        {"ConnectButton", "QPushButton", QRect(400, 100, 41, 41), 18, false, true,  "",                   36},
        {"Btn_ReadAll",   "QPushButton", QRect(450, 100, 41, 41), 18, false, false, "",                   33},
        // the time editor's text is the time it shows
        {"timeEdit1",     "QTimeEdit",   QRect(230, 40, 111, 41), 24, true,  true,  nullptr,              0},
        {"checkBox1",     "QCheckBox",   QRect(20, 40, 41, 41),   18, false, true,  "",                   0},
        {"comboBox",      "QComboBox",   QRect(70, 40, 71, 41),   18, false, true,  "",                   0},
        {"comboBox_2",    "QComboBox",   QRect(150, 40, 71, 41),  18, false, true,  "",                   0},
        {"label",         "QLabel",      QRect(70, 11, 81, 21),   16, true,  true,  "Ячейка",             0},
        {"label_2",       "QLabel",      QRect(150, 6, 81, 31),   16, true,  true,  "Сигнал",             0},
        {"label_3",       "QLabel",      QRect(229, 6, 112, 31),  16, true,  true,  "Время",              0},
        {"label_4",       "QLabel",      QRect(350, 6, 241, 31),  16, true,  true,  "Название лекарства", 0},
        // the state line, in the room left of the buttons
        {"device_state",  "QLabel",      QRect(10, 100, 381, 41), 11, true,  true,  nullptr,              0},
    };
    // clang-format on
    for (const Row &r : rows)
        QTest::newRow(r.name) << r.name << r.cls << r.geometry << r.points << r.own_font
                              << r.enabled << (r.text ? QString::fromUtf8(r.text) : QString())
                              << r.icon_size;
}

void TestForm::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QRect, geometry);
    QFETCH(int, points);
    QFETCH(bool, own_font);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(int, icon_size);

    // The search goes down through all levels, so the parent is checked as well: only for a direct
    // child is the geometry relative to the form.
    QWidget *child = w->findChild<QWidget *>(name);
    QVERIFY(child);
    QCOMPARE(child->parentWidget(), w.data());
    // The exact class, not one derived from it with a meta-object of its own. Both sides are C
    // strings, which QCOMPARE compares by content.
    QCOMPARE(child->metaObject()->className(), qPrintable(cls));
    QCOMPARE(child->geometry(), geometry);
    QCOMPARE(child->font().pointSize(), points);
    // The point size alone cannot tell an inherited font from an own one: SaveButton and Btn_CLR
    // both have 18, but only the first has it set on itself.
    QCOMPARE(child->testAttribute(Qt::WA_SetFont), own_font);
    QCOMPARE(child->isEnabled(), enabled);
    // Tests for null, not for empty: an empty text is an expectation like any other.
    if (!text.isNull())
        QCOMPARE(child->property("text").toString(), text);
    // The cast gives null for the other classes, so icons are asked of push buttons only.
    if (auto *button = qobject_cast<QPushButton *>(child)) {
        QCOMPARE(button->iconSize(), QSize(icon_size, icon_size));
        QVERIFY(!button->icon().isNull());
    }
}

void TestForm::tooltips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("save") << "SaveButton"
                          << "Сохранить все";
    QTest::newRow("clear") << "Btn_CLR"
                           << "Очистить название";
    QTest::newRow("connect") << "ConnectButton"
                             << "Подключить";
    QTest::newRow("read") << "Btn_ReadAll"
                          << "Прочитать все";
}

void TestForm::tooltips()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // The table holds the bare words; tip() adds the markup to the expected side.
    QCOMPARE(child(w.data(), qPrintable(name))->toolTip(), tip(text));
}

void TestForm::tab_order()
{
    // Everything enabled, so that the whole chain shows.
    child(w.data(), "SaveButton")->setEnabled(true);
    child(w.data(), "Btn_ReadAll")->setEnabled(true);
    // The first name stands at the end again, which shows that the chain closes after the nine
    // fields and buttons.
    const QStringList expected
        = {"lineEdit1", "SaveButton", "Btn_CLR",  "ConnectButton", "Btn_ReadAll",
           "timeEdit1", "checkBox1",  "comboBox", "comboBox_2",    "lineEdit1"};
    QWidget *at = child(w.data(), "lineEdit1");
    QStringList seen = {at->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        at = at->nextInFocusChain();
        // The focus chain also runs through the form itself, the labels and the inner parts of
        // composite widgets, such as the time editor's own line edit. They are passed over until a
        // direct child that takes focus comes. The chain is a ring, so the search comes back to
        // lineEdit1 at the latest.
        while (at->focusPolicy() == Qt::NoFocus || at->focusProxy() || at == w.data()
               || at->parentWidget() != w.data())
            at = at->nextInFocusChain();
        seen << at->objectName();
    }
    QCOMPARE(seen, expected);
}

// The name field's length limit is shown by name_field_takes_255_characters.
void TestForm::widget_properties()
{
    QCOMPARE(child<QLineEdit>(w.data(), "lineEdit1")->styleSheet(), QString());
    // A number can be picked from the list but not typed.
    QVERIFY(!child<QComboBox>(w.data(), "comboBox")->isEditable());
    QVERIFY(child<QTimeEdit>(w.data(), "timeEdit1")->hasFrame());
    QCOMPARE(child(w.data(), "SaveButton")->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
}

void TestForm::images_data()
{
    QTest::addColumn<QString>("file");
    // Width and height alike, as the images are square.
    QTest::addColumn<int>("pixels");
    QTest::newRow("check") << "check.png" << 48;
    QTest::newRow("edit_2delete") << "edit_2delete.png" << 32;
    QTest::newRow("connect_established") << "connect_established.png" << 48;
    QTest::newRow("go_down_blue") << "go_down_blue.png" << 128;
    QTest::newRow("uncheck") << "uncheck.png" << 48;
    QTest::newRow("clock") << "clock.png" << 128;
    QTest::newRow("sync-clock") << "sync-clock.png" << 128;
    QTest::newRow("help") << "help.png" << 128;
}

void TestForm::images()
{
    QFETCH(QString, file);
    QFETCH(int, pixels);
    const QString path = ":/images/images/" + file;
    QResource resource(path);
    QVERIFY(resource.isValid());
    // PNG data is compressed already, so the file is expected in the resources byte for byte,
    // without a second compression.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    QImage image(path);
    // An image that failed to load has the size 0 x 0, so this catches that as well.
    QCOMPARE(image.size(), QSize(pixels, pixels));
    QVERIFY(image.hasAlphaChannel());

    // 8-bit RGBA: bit depth 8 and colour type 6 in the PNG header.
    QFile png(path);
    QVERIFY(png.open(QIODevice::ReadOnly));
    // Signature 8 bytes, chunk length 4, chunk type 4, width 4 and height 4 make 24, so bit depth
    // is byte 24 and colour type byte 25: 26 bytes are enough.
    const QByteArray head = png.read(26);
    // The signature's first byte is not a letter; the three letters follow it.
    QCOMPARE(head.mid(1, 3), QByteArray("PNG"));
    QCOMPARE(int(head.at(24)), 8);
    QCOMPARE(int(head.at(25)), 6);
}

// Each handler is connected once, and runs inside the emitting call.
void TestForm::handlers_connected_once()
{
    // The signal is used twice: to name the connection and as the tail of the slot's name.
    struct Wire
    {
        const char *child;
        const char *signal;
    };
    const Wire wires[] = {
        {"ConnectButton", "clicked()"},
        {"Btn_ReadAll", "clicked()"},
        {"SaveButton", "clicked()"},
        {"Btn_CLR", "clicked()"},
        {"comboBox", "currentIndexChanged(int)"},
        {"comboBox_2", "currentIndexChanged(int)"},
        {"timeEdit1", "timeChanged(QTime)"},
        {"lineEdit1", "editingFinished()"},
        {"checkBox1", "clicked()"},
    };
    const QMetaObject *mo = w->metaObject();
    // Counts only what Widget itself declares to the meta-object system, without the inherited
    // methods. One more slot, signal or invokable method there needs a change here.
    QCOMPARE(mo->methodCount() - mo->methodOffset(), 9);
    // Walks Widget's methods in the order they are declared, so the table above must keep that
    // same order.
    int index = mo->methodOffset();
    for (const Wire &wire : wires) {
        QObject *child = w->findChild<QObject *>(wire.child);
        const QByteArray signal = QByteArray(wire.signal);
        // For example on_timeEdit1_timeChanged(QTime), the pattern by which Qt connects slots by
        // name.
        const QByteArray slot = "on_" + QByteArray(wire.child) + "_" + signal;
        QCOMPARE(mo->method(index++).methodSignature(), QMetaObject::normalizedSignature(slot));
        QCOMPARE(mo->method(index - 1).access(), QMetaMethod::Private);
        // SIGNAL() and SLOT() put a code digit before the signature. The names here are put
        // together at run time, so the digit is added by hand; without it disconnect() would not
        // accept the string.
        const QByteArray sig = QByteArray::number(QSIGNAL_CODE) + signal;
        const QByteArray handler = QByteArray::number(QSLOT_CODE) + slot;
        // Exactly one connection: the first disconnect removes it, the second finds none.
        QVERIFY2(QObject::disconnect(child, sig.constData(), w.data(), handler.constData()),
                 slot.constData());
        QVERIFY(!QObject::disconnect(child, sig.constData(), w.data(), handler.constData()));
    }
}

void TestForm::disabled_buttons_ignore_clicks()
{
    // The fake device is shared by the whole process, so it is reset before its reports are
    // counted.
    fake_hid::reset();
    BoxAnswerer answerer;
    // The click is delivered to a disabled button too, and the button has to drop it. Both are
    // disabled in a new form, as widgets_data() lists them.
    QTest::mouseClick(child(w.data(), "SaveButton"), Qt::LeftButton);
    QTest::mouseClick(child(w.data(), "Btn_ReadAll"), Qt::LeftButton);
    // Lets the event loop run, so that a box or report started with a delay would show up before
    // the checks.
    QTest::qWait(20);
    QCOMPARE(answerer.boxes.size(), 0);
    QVERIFY(fake_hid::reports().empty());
}

void TestForm::name_field_takes_255_characters()
{
    auto *line = child<QLineEdit>(w.data(), "lineEdit1");
    line->setFocus();
    // 45 more than fit. Exactly 255 must remain, so a smaller limit fails as well as a larger one.
    QTest::keyClicks(line, QString(300, QLatin1Char('x')));
    QCOMPARE(line->text().size(), 255);
}

void TestForm::screen_reader_data()
{
    QTest::addColumn<QString>("name");
    // The accessible name the program gives the widget. It differs from what is heard only for the
    // two selectors.
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("heard"); // the name the reader gets
    QTest::addColumn<QString>("caption"); // the label read with it, if any
    struct Row
    {
        const char *tag;
        const char *name;
        const char *spoken;
        const char *heard;
        const char *caption;
    };
    // On Linux the toolkit gives a selector its value as the name and
    // leaves its caption to the label relation, as the desktop's readers
    // expect.
    // clang-format off
    const Row rows[] = {
        {"save",     "SaveButton",    "Сохранить все",      "Сохранить все",      ""},
        {"clear",    "Btn_CLR",       "Очистить название",  "Очистить название",  ""},
        {"connect",  "ConnectButton", "Подключить",         "Подключить",         ""},
        {"read",     "Btn_ReadAll",   "Прочитать все",      "Прочитать все",      ""},
        {"checkbox", "checkBox1",     "Сигнал включён",     "Сигнал включён",     ""},
        {"box",      "comboBox",      "Ячейка",             "1",                  "label"},
        {"call",     "comboBox_2",    "Сигнал",             "1",                  "label_2"},
        {"time",     "timeEdit1",     "Время",              "Время",              "label_3"},
        {"name",     "lineEdit1",     "Название лекарства", "Название лекарства", "label_4"},
    };
    // clang-format on
    for (const Row &r : rows)
        QTest::newRow(r.tag) << r.name << QString::fromUtf8(r.spoken) << QString::fromUtf8(r.heard)
                             << r.caption;
}

// What a screen reader gets: a name, a description in plain words (not the
// tooltip's markup), and the caption over the field.
void TestForm::screen_reader()
{
    QFETCH(QString, name);
    QFETCH(QString, spoken);
    QFETCH(QString, heard);
    QFETCH(QString, caption);
    QWidget *control = child(w.data(), qPrintable(name));
    QCOMPARE(control->accessibleName(), spoken);
    // The interface belongs to Qt and is not deleted here. It may be null, hence the check before
    // its first use.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(control);
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), heard);
    // Qt answers with the tooltip when a widget has no description of its own; for the buttons
    // that would be the markup from tip().
    const QString description = reader->text(QAccessible::Description);
    QVERIFY(!description.isEmpty());
    // mightBeRichText() only guesses from the first tag it sees, so a lone "<" is looked for
    // separately.
    QVERIFY2(!Qt::mightBeRichText(description) && !description.contains(QLatin1Char('<')),
             qPrintable(description));

    QVector<QAccessibleInterface *> labels;
    for (const auto &relation : reader->relations(QAccessible::Label))
        labels << relation.first;
    // Buttons and the checkbox name themselves; a label tied to one of them would be read in
    // addition.
    if (caption.isEmpty()) {
        QVERIFY(labels.isEmpty());
        return;
    }
    auto *label = child<QLabel>(w.data(), qPrintable(caption));
    // The buddy is what makes the label relation: a caption that merely stands above the field
    // would not be reported.
    QCOMPARE(label->buddy(), control);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->object(), label);
    // The caption's text and the field's accessible name must stay the same words, for example
    // "Время" for both label_3 and timeEdit1.
    QCOMPARE(labels[0]->text(QAccessible::Name), spoken);
}

// A plain main is enough, as no test here starts the program as a process of its own.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
