#include "export_target.h"

#include "file_system.h"

#include <QCoreApplication>
#include <QFileInfo>

// Where a save to `path` lands: the save follows a link even to a file not
// yet made, and reaches a folder by whatever name it is given.
static QString landing(const QString &path)
{
    QFileInfo file(path);
    for (int hops = 0; hops < 40 && file.isSymLink() && !file.exists(); ++hops)
        file.setFile(file.symLinkTarget());
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + '/' + file.fileName();
}

bool same_target(const QString &a, const QString &b)
{
    return landing(a).compare(landing(b), NAME_CASE) == 0 || same_file(a, b);
}

bool fit_for_export(const QString &path, const QString &settings, QString &error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        //: The reason after "report.csv: "; lower case, no full stop
        error = QCoreApplication::translate("ExportTarget",
                                            "это не обычный файл, экспорт в него не записывается");
    else if (same_target(path, settings))
        //: The reason after "report.csv: "; lower case, no full stop
        error = QCoreApplication::translate(
            "ExportTarget", "это файл настроек, экспорт не записывается поверх него");
    return error.isEmpty();
}
