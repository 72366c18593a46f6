#pragma once

// "N раз в день…": how many calls of a box, from which time to which.

#include <QDialog>

#include <vector>

class QLabel;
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
    QSpinBox *count;
    QTimeEdit *first;
    QTimeEdit *last;
    QLabel *problem;
    std::vector<int> chosen;
};
