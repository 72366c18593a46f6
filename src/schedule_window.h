#pragma once

// The schedule at a glance beside the main window, where the whole day can
// be typed in, and the commands that work on the whole schedule: fill a
// day, copy it, save, print, check the device, help.

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPrinter;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class ScheduleDelegate;
struct Schedule;

// The main window's widgets that the schedule window reads and drives,
// looked up by name in one place; null where the window has none.
struct MainForm
{
    QComboBox *box = nullptr;
    QComboBox *call = nullptr;
    QTimeEdit *time = nullptr;
    QCheckBox *on = nullptr;
    QLineEdit *name = nullptr;
    QAbstractButton *connect_button = nullptr;
    QAbstractButton *read_all = nullptr;
    QAbstractButton *save_all = nullptr;
    QAbstractButton *clear_name = nullptr;
};

class ScheduleWindow : public QWidget
{
    Q_OBJECT

public:
    // `main_window` is the Widget whose schedule this shows and edits.
    explicit ScheduleWindow(QWidget *main_window);
    ~ScheduleWindow() override;

    // Reads the schedule again and shows it.
    void refresh();

    // Saves settings.cfg as Save all does, without the device, and says so
    // in the status line; a failed save says so in a box.
    bool save_file();

private:
    void set_up_table();
    QHBoxLayout *build_buttons();
    void follow_main_form();
    void build_commands();
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool table_key(const QKeyEvent *event);
    void go_to(const QModelIndex &index);
    void show_box(const Schedule &schedule, int box);
    void show_call(const Schedule &schedule, int box, int call);
    void fit_to_table();
    QSize wanted_size();
    void show_status(const QString &text);

    // Editing, in schedule_editing.cpp.
    void hook_up_editing();
    int slot_at(const QModelIndex &index) const;
    QString refusal(const QModelIndex &index, const QString &text) const;
    void store_entry(const QModelIndex &index, const QString &text);
    void step(int direction);
    void switch_call(int slot, bool on);
    void fill_day();
    void copy_to_all();
    void show_in_main();
    void edited();

    QWidget *main;
    const MainForm form;
    QLabel *warnings;
    QTableWidget *table;
    ScheduleDelegate *delegate;
    QLabel *status;
    QPushButton *verify;
};

// The context menu of the main window's background, F1, F2 and Ctrl+S.
void add_schedule_commands(QWidget *main_window);

void show_schedule_window(QWidget *main_window);
// The print dialog, or with no printer at all the offer of a PDF file.
void print_schedule_dialog(QWidget *main_window);
// Prints on `printer` as the print dialog left it: to its PDF file, or on
// its printer; says what went wrong, and where a file went.
void print_schedule_on(QPrinter &printer, const Schedule &schedule);
void show_help();
