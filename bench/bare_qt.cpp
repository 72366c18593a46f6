// The baseline: what any Qt Widgets program pays to show one window.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    QWidget w;
    w.show();
    return a.exec();
}
