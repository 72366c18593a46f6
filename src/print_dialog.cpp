/*
 * Prints the schedule shown in the main window, or writes it to a PDF file. print_schedule_dialog
 * takes the schedule once, before a dialog opens, and hands that same value down either path:
 * offer_pdf when no printer is found, print_schedule_on once the print dialog is accepted. Both
 * PDF routes end in save_pdf, which reports success as well as failure, while a job on a printer
 * brings up a box here only when it fails. Cancelling ends the run without a message.
 */
#include "print_dialog.h"

#include "export_target.h"
#include "main_form.h"
#include "message_box.h"
#include "print_job.h"
#include "schedule.h"
#include "schedule_print.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

// Where a PDF of the schedule goes unless the user picks another place: the
// documents folder, not the working folder, which is the program's own.
static QString default_pdf_path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system can name a documents folder that is not on disk, so an empty answer and a missing
    // folder both fall back to the home folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    //: The printed schedule's name: the print job's, and before ".pdf" the file's offered.
    const QString name = QCoreApplication::translate("PrintDialog", "Расписание приёма лекарств");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

static void print_failed(const QString &reason)
{
    result_box(QMessageBox::Warning,
               QCoreApplication::translate("PrintDialog", "Не удалось напечатать расписание: %1.")
                   .arg(reason));
}

// Through the checked writer of the PDF export; says where it went.
static void save_pdf(const Schedule &s, const QString &path, const QPageLayout &layout)
{
    const QString shown = QDir::toNativeSeparators(path);
    QString error;
    // The order matters: an empty path stops here, and write_schedule_pdf runs only after
    // fit_for_export has accepted the target. The settings path is made absolute against the
    // working folder for that check.
    if (path.isEmpty())
        print_failed(QCoreApplication::translate("PrintDialog", "не указан файл"));
    else if (!fit_for_export(path, QFileInfo(QStringLiteral("settings.cfg")).absoluteFilePath(),
                             error)
             || !write_schedule_pdf(s, path, error, layout))
        print_failed(QStringLiteral("%1: %2").arg(shown, error));
    else
        result_box(
            QMessageBox::Information,
            QCoreApplication::translate("PrintDialog", "Расписание сохранено в PDF-файл:\n%1")
                .arg(shown));
}

// With no printer the print dialog has nothing to print on (on Windows it
// does not even open): the PDF is offered instead.
static void offer_pdf(QWidget *main_window, const Schedule &s)
{
    QMessageBox box;
    box.setFont(msg_fnt);
    QPushButton *save = box.addButton(
        QCoreApplication::translate("PrintDialog", "Сохранить в PDF…"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QCoreApplication::translate("PrintDialog", "Отмена"),
                                        QMessageBox::RejectRole);
    save->setFont(msg_fnt);
    cancel->setFont(msg_fnt);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.setIcon(QMessageBox::Warning);
    box.setText(
        QCoreApplication::translate("PrintDialog",
                                    "Не найден ни один принтер. Расписание можно сохранить "
                                    "в PDF-файл и напечатать позже или на другом компьютере."));
    box.exec();
    // Escape presses the cancel button, so only an explicit save goes on to the file dialog.
    if (box.clickedButton() != save)
        return;
    QFileDialog files(main_window,
                      QCoreApplication::translate("PrintDialog", "Сохранить расписание в PDF"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    // A name typed without an extension gets this one: "plan" becomes "plan.pdf".
    files.setDefaultSuffix(QStringLiteral("pdf"));
    files.setDirectory(QFileInfo(default_pdf_path()).path());
    files.selectFile(default_pdf_path());
    if (files.exec() == QDialog::Accepted && !files.selectedFiles().isEmpty())
        save_pdf(s, files.selectedFiles().first(), schedule_page_layout());
}

void print_schedule_on(QPrinter &printer, const Schedule &s)
{
    // For PDF output the printer serves only as a carrier of the file name and page layout;
    // nothing is painted on it, and save_pdf does the writing. An empty file name is caught there.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        save_pdf(s, printer.outputFileName(), printer.pageLayout());
        return;
    }
    QString error;
    if (!print_on_printer(s, QDate::currentDate(), printer, error))
        print_failed(error);
}

void print_schedule_dialog(QWidget *main_window)
{
    const Schedule s = shown_schedule(main_form(main_window));
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        offer_pdf(main_window, s);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is built, so that it opens with this layout; the user's changes come
    // back in the same printer object.
    printer.setPageLayout(schedule_page_layout());
    printer.setDocName(QCoreApplication::translate("PrintDialog", "Расписание приёма лекарств"));
    QPrintDialog dialog(&printer, main_window);
    dialog.setWindowTitle(QCoreApplication::translate("PrintDialog", "Печать расписания"));
    // Its own choice for Print to File is the working folder.
    if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        file->setText(default_pdf_path());
    if (dialog.exec() == QDialog::Accepted)
        print_schedule_on(printer, s);
}
