#pragma once

// "N раз в день…": how many calls of a box, from which time to which, or
// every how many hours from the first.

#include <QDialog>

#include <vector>

struct DayTimes;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

class DayDialog : public QDialog
{
    Q_OBJECT

public:
    // For box `box` (from 0) of a device with `calls` calls per box.
    DayDialog(int box, int calls, const QFont &font, QWidget *parent);

    // The times of the calls, minutes since midnight, once accepted.
    std::vector<int> times() const { return chosen; }

    void done(int result) override;

private:
    void enable_fields();
    void refuse(const DayTimes &day);
    void value_changed(QWidget *field);

    int calls;
    QSpinBox *count;
    QTimeEdit *first;
    QRadioButton *until;
    QTimeEdit *last;
    QRadioButton *every;
    QSpinBox *hours;
    QLabel *problem;
    QList<QWidget *> problem_about; // the fields whose change answers it
    QWidget *problem_field = nullptr; // the one it describes
    std::vector<int> chosen;
};
