#pragma once

// The first start without counts: asks for the device's number of boxes
// and of calls per box, within what settings.cfg may hold.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class CountsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CountsDialog(QWidget *parent = nullptr);

    // 0 while not given.
    int boxes() const;
    int calls() const;
    void set_counts(int boxes, int calls);

    void accept() override;

    // What the dialog says when the device cannot hold `boxes` × `calls`.
    static QString too_many_text(int boxes, int calls);

private:
    // Says what is missing or too large, and lets only counts that fit be
    // accepted.
    bool check();

    QSpinBox *box_count;
    QSpinBox *call_count;
    QLabel *hint;
    QPushButton *save;
};
