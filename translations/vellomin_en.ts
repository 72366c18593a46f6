<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>BoxStock</name>
    <message>
        <source>не расходуется</source>
        <extracomment>What a box&apos;s stock lasts when none of its calls is on.</extracomment>
        <translation>not used</translation>
    </message>
    <message>
        <source>закончились %1</source>
        <extracomment>%1 is the date the box&apos;s last whole dose went.</extracomment>
        <translation>ran out %1</translation>
    </message>
    <message>
        <source>Ячейка %1</source>
        <extracomment>How a stock warning names a box without a name; %1 is its number.</extracomment>
        <translation>Box %1</translation>
    </message>
    <message>
        <source>Ячейка %1 («%2»)</source>
        <extracomment>How a stock warning names a box; %1 is its number, %2 its medicine.</extracomment>
        <translation>Box %1 (“%2”)</translation>
    </message>
    <message>
        <source>%1: таблетки закончились %2</source>
        <extracomment>%1 is &quot;Ячейка 2 («Метформин»)&quot;, %2 the date the last whole dose went.</extracomment>
        <translation>%1: the pills ran out %2</translation>
    </message>
    <message>
        <source>%1: таблеток хватит до %2 — последний приём сегодня</source>
        <extracomment>%1 is &quot;Ячейка 2 («Метформин»)&quot;, %2 the time of today&apos;s last whole dose.</extracomment>
        <translation>%1: the pills last until %2 — the last dose is today</translation>
    </message>
    <message numerus="yes">
        <source>%1: таблеток хватит до %2 — на %n дней</source>
        <extracomment>%1 is &quot;Ячейка 2 («Метформин»)&quot;, %2 the date and time of the last whole dose, %n the days from today to then.</extracomment>
        <translation>
            <numerusform>%1: the pills last until %2 — for %n day</numerusform>
            <numerusform>%1: the pills last until %2 — for %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>«%1» — не число таблеток. Введите целое число от 0 до %2 (пусто — не считать); Esc — оставить как было.</source>
        <extracomment>%1 is what the user typed into a box&apos;s cell of pills left, %2 the most it takes.</extracomment>
        <translation>“%1” is not a number of pills. Type a whole number from 0 to %2 (empty: keep no count); Esc keeps what was there.</translation>
    </message>
    <message>
        <source>«%1» — не число таблеток на приём. Введите целое число от 1 до %2; Esc — оставить как было.</source>
        <extracomment>%1 is what the user typed into a box&apos;s cell of pills per call, %2 the most it takes.</extracomment>
        <translation>“%1” is not a number of pills per dose. Type a whole number from 1 to %2; Esc keeps what was there.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>vellomin: стандартный вывод: %1</source>
        <translation>vellomin: standard output: %1</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>%1: не указан файл</source>
        <translation>%1: no file given</translation>
    </message>
    <message>
        <source>%1: неизвестный параметр</source>
        <translation>%1: unknown option</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>это тот же файл, что и для --schedule-csv, два экспорта в один файл не записываются</source>
        <translation>this is the same file as for --schedule-csv; two exports are not written into one file</translation>
    </message>
    <message>
        <source>Vellomin настраивает устройство напоминаний о приёме лекарств. Без параметров открывает окно программы.</source>
        <translation>Vellomin configures a medication reminder device. Without options it opens the program&apos;s window.</translation>
    </message>
    <message>
        <source>Записать расписание из settings.cfg рабочей папки в PDF-файл и выйти.</source>
        <translation>Write the schedule from settings.cfg in the working folder into a PDF file and exit.</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Записать расписание из settings.cfg рабочей папки в CSV-файл (UTF-8, строка на каждый сигнал) и выйти.</source>
        <translation>Write the schedule from settings.cfg in the working folder into a CSV file (UTF-8, a line for each call) and exit.</translation>
    </message>
</context>
<context>
    <name>CountsDialog</name>
    <message>
        <source>Ячейки и сигналы устройства — Vellomin</source>
        <translation>Boxes and calls of the device — Vellomin</translation>
    </message>
    <message>
        <source>В settings.cfg ещё нет числа ячеек и сигналов. Укажите их такими, как у вашего устройства: сколько в нём ячеек и сколько сигналов подаёт каждая ячейка.</source>
        <translation>settings.cfg does not hold the numbers of boxes and calls yet. Give them as your device has them: how many boxes it has and how many calls each box sounds.</translation>
    </message>
    <message>
        <source>&amp;Ячеек:</source>
        <translation>&amp;Boxes:</translation>
    </message>
    <message>
        <source>&amp;Сигналов в ячейке:</source>
        <translation>&amp;Calls per box:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>%1 × %2 = %n сигналов, а устройство хранит не больше %3. Уменьшите одно из чисел.</source>
        <translation>
            <numerusform>%1 × %2 = %n call, but the device holds at most %3. Make one of the numbers smaller.</numerusform>
            <numerusform>%1 × %2 = %n calls, but the device holds at most %3. Make one of the numbers smaller.</numerusform>
        </translation>
    </message>
    <message>
        <source>Введите оба числа, каждое от 1 до %1.</source>
        <translation>Enter both numbers, each from 1 to %1.</translation>
    </message>
    <message>
        <source>Всего сигналов: %1 (можно до %2).</source>
        <translation>Calls in all: %1 (up to %2).</translation>
    </message>
</context>
<context>
    <name>DayDialog</name>
    <message>
        <source>N раз в день — ячейка %1</source>
        <extracomment>&quot;N&quot; stands as it is, as in the command that opens this dialog.</extracomment>
        <translation>N times a day — box %1</translation>
    </message>
    <message>
        <source>Заполнить</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сколько раз в день (1–%1):</source>
        <translation>How many times a day (1–%1):</translation>
    </message>
    <message>
        <source>Первый приём:</source>
        <translation>First dose:</translation>
    </message>
    <message>
        <source>Последний приём:</source>
        <extracomment>Chooses times spread evenly from the first dose to this one.</extracomment>
        <translation>Last dose:</translation>
    </message>
    <message>
        <source>Последний приём должен быть позже первого, не меньше чем на 5 минут на каждый промежуток: для %1 раз — на %2 мин.</source>
        <extracomment>%1 is two or more doses a day, %2 the minutes that they need.</extracomment>
        <translation>The last dose must come later than the first, by at least 5 minutes for each interval: %2 min for %1 doses.</translation>
    </message>
    <message>
        <source>Каждые:</source>
        <extracomment>Chooses a dose every so many hours from the first; the hours follow.</extracomment>
        <translation>Every:</translation>
    </message>
    <message>
        <source> ч</source>
        <extracomment>After the number of hours between two doses.</extracomment>
        <translation> h</translation>
    </message>
    <message>
        <source>Приёмов в день не может быть больше, чем сигналов в ячейке: %1.</source>
        <extracomment>%1 is the number of calls of the box.</extracomment>
        <translation>There cannot be more doses a day than the box has calls: %1.</translation>
    </message>
    <message>
        <source>Первый и последний приём в одно время: для %1 раз в день нужно разное время.</source>
        <extracomment>%1 is two or more doses a day.</extracomment>
        <translation>The first and the last dose are at the same time: %1 doses a day need different times.</translation>
    </message>
    <message>
        <source>С промежутком в %1 ч в сутки помещается не больше %2 раз: последний приём должен быть меньше чем через 24 ч после первого.</source>
        <extracomment>%1 is the hours between two doses, %2 how many doses fit then.</extracomment>
        <translation>With %1 h between doses, at most %2 doses fit in a day: the last dose must come less than 24 hours after the first.</translation>
    </message>
    <message>
        <source>Эти значения не подходят: проверьте время и число приёмов.</source>
        <translation>These values do not fit: check the times and the number of doses.</translation>
    </message>
</context>
<context>
    <name>ExportTarget</name>
    <message>
        <source>это не обычный файл, экспорт в него не записывается</source>
        <extracomment>The reason after &quot;report.csv: &quot;; lower case, no full stop</extracomment>
        <translation>it is not a regular file, the export is not written to it</translation>
    </message>
    <message>
        <source>это файл настроек, экспорт не записывается поверх него</source>
        <extracomment>The reason after &quot;report.csv: &quot;; lower case, no full stop</extracomment>
        <translation>it is the settings file, the export is not written over it</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>на диске нет места</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>на диске кончилась квота</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>часть пути не папка</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>ошибка чтения или записи на диске</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>read or write error on the disk</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>файл не открывается</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>read error</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>write error</translation>
    </message>
    <message>
        <source>не удалось заменить файл новым</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file could not be replaced with the new one</translation>
    </message>
    <message>
        <source>не удалось удалить файл</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file could not be deleted</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода (код %1)</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; %1 is the system&apos;s error number</extracomment>
        <translation>input/output error (code %1)</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>папка %1 не существует</source>
        <extracomment>The reason after &quot;report.csv: &quot;; %1 is the folder</extracomment>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>имя не в кодировке системы (%1), файл получил бы другое имя</source>
        <extracomment>The reason after &quot;vellomin: report.csv: &quot; for a file name given on the command line; %1 is the system&apos;s encoding, e.g. ANSI_X3.4-1968</extracomment>
        <translation>the name is not in the system&apos;s encoding (%1), the file would get a different name</translation>
    </message>
    <message>
        <source>Файл %1 в папке %2 не удаётся прочитать: %3.</source>
        <extracomment>%1 is a file name, %2 its folder, %3 the reason, e.g. &quot;нет прав доступа&quot;</extracomment>
        <translation>The file %1 in the folder %2 cannot be read: %3.</translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <source>Программа уже открыта для папки
%1.</source>
        <extracomment>%1 is the folder, on a line of its own</extracomment>
        <translation>The program is already open for the folder
%1.</translation>
    </message>
    <message>
        <source>В папке %1 вместо файла settings.cfg.lock лежит папка с этим именем. Удалите или переименуйте её.</source>
        <extracomment>%1 is the folder</extracomment>
        <translation>The folder %1 holds a folder named settings.cfg.lock instead of the file of that name. Delete or rename it.</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <extracomment>Why the lock file cannot be read</extracomment>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>%1 Если программа для этой папки не открыта, удалите этот файл.</source>
        <extracomment>%1 says that the lock file cannot be read, and why</extracomment>
        <translation>%1 If the program is not open for this folder, delete this file.</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Язык сменится при следующем запуске Vellomin.</source>
        <translation>The language will change when Vellomin is started again.</translation>
    </message>
    <message>
        <source>Язык: русский / English</source>
        <translation>Language: русский / English</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Ok</source>
        <extracomment>The button that closes a message</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>Расписание приёма лекарств</source>
        <extracomment>The printed schedule&apos;s name: the print job&apos;s, and before &quot;.pdf&quot; the file&apos;s offered.</extracomment>
        <translation>Medication schedule</translation>
    </message>
    <message>
        <source>Не удалось напечатать расписание: %1.</source>
        <translation>Could not print the schedule: %1.</translation>
    </message>
    <message>
        <source>не указан файл</source>
        <translation>no file was given</translation>
    </message>
    <message>
        <source>Расписание сохранено в PDF-файл:
%1</source>
        <translation>The schedule was saved to a PDF file:
%1</translation>
    </message>
    <message>
        <source>Сохранить в PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Не найден ни один принтер. Расписание можно сохранить в PDF-файл и напечатать позже или на другом компьютере.</source>
        <translation>No printer was found. The schedule can be saved to a PDF file and printed later or on another computer.</translation>
    </message>
    <message>
        <source>Сохранить расписание в PDF</source>
        <translation>Save the schedule as PDF</translation>
    </message>
    <message>
        <source>Печать расписания</source>
        <translation>Print the schedule</translation>
    </message>
</context>
<context>
    <name>PrintJob</name>
    <message>
        <source>принтер «%1» не найден</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; %1 is the printer; lower case</extracomment>
        <translation>the printer “%1” was not found</translation>
    </message>
    <message>
        <source>принтер «%1» не принимает задания</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; %1 is the printer; lower case</extracomment>
        <translation>the printer “%1” does not accept jobs</translation>
    </message>
    <message>
        <source>система печати ответила «%1»</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; %1 is the print system&apos;s own words</extracomment>
        <translation>the print system answered “%1”</translation>
    </message>
    <message>
        <source>не удалось построить страницы</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; lower case</extracomment>
        <translation>the pages could not be laid out</translation>
    </message>
    <message>
        <source>принтер «%1» остановлен. Задание ждёт в очереди и будет напечатано, когда принтер снова включат</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; %1 is the printer; the message adds the full stop</extracomment>
        <translation>the printer “%1” is stopped. The job waits in the queue and will be printed when the printer is started again</translation>
    </message>
    <message>
        <source>принтер «%1» не начал печать</source>
        <extracomment>The reason after &quot;Не удалось напечатать расписание: &quot;; %1 is the printer; lower case</extracomment>
        <translation>the printer “%1” did not start printing</translation>
    </message>
</context>
<context>
    <name>Schedule</name>
    <message>
        <source>файл не удаётся прочитать</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>часть файла не удаётся прочитать (%1)</source>
        <translation>part of the file cannot be read (%1)</translation>
    </message>
    <message>
        <source>не задано</source>
        <extracomment>A call with no time of day given yet.</extracomment>
        <translation>not set</translation>
    </message>
    <message>
        <source>вкл.</source>
        <extracomment>A call switched on.</extracomment>
        <translation>on</translation>
    </message>
    <message>
        <source>выкл.</source>
        <extracomment>A call switched off.</extracomment>
        <translation>off</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <extracomment>The end of a list of call numbers: %1 is all but the last (&quot;1, 2&quot;), %2 the last (&quot;3&quot;).</extracomment>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>Ячейка %1, сигнал %2: сигнал включён, но время не задано.</source>
        <translation>Box %1, call %2: the call is on, but no time is set.</translation>
    </message>
    <message>
        <source>Ячейка %1, сигналы %2: включены на одно и то же время %3.</source>
        <extracomment>%2 is a list of two or more call numbers (&quot;1, 2 и 3&quot;), %3 a time of day.</extracomment>
        <translation>Box %1, calls %2: on at the same time, %3.</translation>
    </message>
    <message>
        <source>Ячейка %1: включён сигнал %2, но название лекарства не указано.</source>
        <translation>Box %1: call %2 is on, but no medicine name is given.</translation>
    </message>
    <message>
        <source>Ячейка %1: включены сигналы %2, но название лекарства не указано.</source>
        <extracomment>%2 is a list of two or more call numbers (&quot;1, 2 и 3&quot;).</extracomment>
        <translation>Box %1: calls %2 are on, but no medicine name is given.</translation>
    </message>
    <message>
        <source>Ячейка %1 («%2»): ни один сигнал не включён.</source>
        <extracomment>%2 is the box&apos;s medicine name.</extracomment>
        <translation>Box %1 (“%2”): no call is on.</translation>
    </message>
    <message>
        <source>Ячейка</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Название лекарства</source>
        <translation>Medicine name</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Состояние</source>
        <extracomment>The heading of the column that says whether a call is on or off.</extracomment>
        <translation>On/off</translation>
    </message>
    <message>
        <source>Ячейка %1, сигнал %2: в окне %3, в устройстве %4</source>
        <extracomment>%3 and %4 are each a time, or a date and a time, or &quot;выкл.&quot;.</extracomment>
        <translation>Box %1, call %2: %3 in the window, %4 in the device</translation>
    </message>
    <message>
        <source>ячейка %1</source>
        <extracomment>One box in the printed day&apos;s list, %1 its number.</extracomment>
        <translation>box %1</translation>
    </message>
    <message>
        <source>ячейка %1: %2</source>
        <extracomment>One box in the printed day&apos;s list: %1 its number, %2 its medicine.</extracomment>
        <translation>box %1: %2</translation>
    </message>
    <message>
        <source>%1 — осталось %2, хватит до %3</source>
        <translation>%1 — %2 left, lasting until %3</translation>
    </message>
    <message>
        <source>%1 — осталось %2, %3</source>
        <translation>%1 — %2 left, %3</translation>
    </message>
    <message>
        <source>Осталось</source>
        <extracomment>The heading of the column of a box&apos;s pills left.</extracomment>
        <translation>Left</translation>
    </message>
    <message>
        <source>Хватит до</source>
        <extracomment>The heading of the column of until when a box&apos;s pills last.</extracomment>
        <translation>Lasts until</translation>
    </message>
</context>
<context>
    <name>ScheduleHistory</name>
    <message>
        <source>ввод названия</source>
        <extracomment>An undo step: a medicine name typed.</extracomment>
        <translation>typing a name</translation>
    </message>
    <message>
        <source>ввод времени</source>
        <extracomment>An undo step: a time of day typed.</extracomment>
        <translation>typing a time</translation>
    </message>
    <message>
        <source>вкл./выкл.</source>
        <extracomment>An undo step: a call switched on or off.</extracomment>
        <translation>switching on/off</translation>
    </message>
    <message>
        <source>ввод таблеток на приём</source>
        <extracomment>An undo step: a box&apos;s pills per call typed.</extracomment>
        <translation>pills per dose typed</translation>
    </message>
    <message>
        <source>ввод запаса</source>
        <extracomment>An undo step: a box&apos;s pills left typed.</extracomment>
        <translation>pills left typed</translation>
    </message>
</context>
<context>
    <name>ScheduleModel</name>
    <message>
        <source>Ячейка %1, сигнал %2: %3</source>
        <extracomment>What a screen reader says of a call&apos;s cell; %3 is &quot;08:00, вкл.&quot;.</extracomment>
        <translation>Box %1, call %2: %3</translation>
    </message>
    <message>
        <source>Ячейка</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Название лекарства</source>
        <translation>Medicine name</translation>
    </message>
    <message>
        <source>Сигнал %1</source>
        <extracomment>The heading of the column of each box&apos;s call %1.</extracomment>
        <translation>Call %1</translation>
    </message>
    <message>
        <source>«%1» — не время суток. Пишите 8, 14, 930, 0800 или 9:30; Esc — оставить как было.</source>
        <extracomment>%1 is what the user typed into a call&apos;s cell.</extracomment>
        <translation>“%1” is not a time of day. Type 8, 14, 930, 0800 or 9:30; Esc keeps what was there.</translation>
    </message>
    <message>
        <source>N раз в день</source>
        <extracomment>An undo step: a box&apos;s calls filled by &quot;N раз в день…&quot;; &quot;N&quot; stands as it is.</extracomment>
        <translation>N times a day</translation>
    </message>
    <message>
        <source>копирование во все ячейки</source>
        <extracomment>An undo step: one box&apos;s times and switches copied into every other box.</extracomment>
        <translation>copying to all boxes</translation>
    </message>
    <message>
        <source>Ячейка %1, сигнал %2, время</source>
        <extracomment>What a screen reader calls the field a call&apos;s time is typed into.</extracomment>
        <translation>Box %1, call %2, time</translation>
    </message>
    <message>
        <source>Ячейка %1, название лекарства</source>
        <extracomment>What a screen reader calls the field a box&apos;s medicine name is typed into.</extracomment>
        <translation>Box %1, medicine name</translation>
    </message>
    <message>
        <source>название не задано</source>
        <extracomment>What a screen reader says of a box&apos;s empty name cell.</extracomment>
        <translation>no name set</translation>
    </message>
    <message>
        <source>Ячейка %1, сколько таблеток осталось</source>
        <extracomment>What a screen reader calls the field a box&apos;s pills left are typed into.</extracomment>
        <translation>Box %1, pills left</translation>
    </message>
    <message>
        <source>Ячейка %1, таблеток на приём</source>
        <extracomment>What a screen reader calls the field a box&apos;s pills per call are typed into.</extracomment>
        <translation>Box %1, pills per dose</translation>
    </message>
    <message>
        <source>не задано</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Ячейка %1, осталось: %2</source>
        <extracomment>What a screen reader says of a box&apos;s cell of pills left; %2 is the number.</extracomment>
        <translation>Box %1, left: %2</translation>
    </message>
    <message>
        <source>Ячейка %1, на приём: %2</source>
        <extracomment>What a screen reader says of a box&apos;s cell of pills per call.</extracomment>
        <translation>Box %1, per dose: %2</translation>
    </message>
    <message>
        <source>Ячейка %1, хватит до: %2</source>
        <extracomment>What a screen reader says of until when a box&apos;s pills last.</extracomment>
        <translation>Box %1, lasts until: %2</translation>
    </message>
    <message>
        <source>Осталось</source>
        <extracomment>The headings of a box&apos;s pills left, pills per call and until when they last.</extracomment>
        <translation>Left</translation>
    </message>
    <message>
        <source>На приём</source>
        <translation>Per dose</translation>
    </message>
    <message>
        <source>Хватит до</source>
        <translation>Lasts until</translation>
    </message>
    <message>
        <source>Ячейка %1: сначала введите, сколько таблеток осталось.</source>
        <extracomment>Why a box&apos;s pills per call cannot be typed yet; %1 is its number.</extracomment>
        <translation>Box %1: first type how many pills are left.</translation>
    </message>
    <message>
        <source>пополнение запаса</source>
        <extracomment>An undo step: pills added to a box.</extracomment>
        <translation>pills added</translation>
    </message>
</context>
<context>
    <name>SchedulePrint</name>
    <message>
        <source>Ячейка</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Название лекарства</source>
        <translation>Medicine name</translation>
    </message>
    <message>
        <source>Сигнал %1</source>
        <extracomment>The heading of the column of each box&apos;s call %1.</extracomment>
        <translation>Call %1</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Расписание приёма лекарств, %1</source>
        <extracomment>The printout&apos;s title; %1 is the date.</extracomment>
        <translation>Medication schedule, %1</translation>
    </message>
    <message>
        <source>Ни один сигнал не включён.</source>
        <translation>No call is on.</translation>
    </message>
    <message>
        <source>Проверьте:</source>
        <extracomment>Above the list of what is likely a mistake in the schedule.</extracomment>
        <translation>Please check:</translation>
    </message>
    <message>
        <source>Расписание приёма лекарств</source>
        <translation>Medication schedule</translation>
    </message>
    <message>
        <source>не удалось построить PDF</source>
        <translation>the PDF could not be made</translation>
    </message>
    <message>
        <source>Записано в устройство %1</source>
        <translation>Written to the device %1</translation>
    </message>
    <message>
        <source>Когда расписание записано в устройство, неизвестно.</source>
        <translation>When the schedule was written to the device is not known.</translation>
    </message>
    <message>
        <source>Запас таблеток:</source>
        <extracomment>Above each box&apos;s pills left and until when they last.</extracomment>
        <translation>Pills left:</translation>
    </message>
</context>
<context>
    <name>ScheduleWindow</name>
    <message>
        <source>Время и вкл./выкл. ячейки %1 — во все ячейки?
Названия останутся.</source>
        <extracomment>Asks before box %1&apos;s times and switches go into every other box.</extracomment>
        <translation>Copy the times and on/off settings of box %1 to every box?
The names stay as they are.</translation>
    </message>
    <message>
        <source>Время ячейки %1 скопировано во все ячейки.</source>
        <translation>The times of box %1 were copied to every box.</translation>
    </message>
    <message>
        <source>Проверить устройство…</source>
        <translation>Check the device…</translation>
    </message>
    <message>
        <source>Расписание — Vellomin</source>
        <translation>Schedule — Vellomin</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Ctrl+S: сохранить в settings.cfg, без устройства</source>
        <translation>Ctrl+S: save to settings.cfg, without the device</translation>
    </message>
    <message>
        <source>Печать расписания…</source>
        <translation>Print the schedule…</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>N раз в день…</source>
        <extracomment>Fills a box&apos;s first calls with times spread over the day; &quot;N&quot; stands as it is.</extracomment>
        <translation>N times a day…</translation>
    </message>
    <message>
        <source>Скопировать время во все ячейки</source>
        <translation>Copy the times to every box</translation>
    </message>
    <message>
        <source>Проверьте:</source>
        <extracomment>Above the list of what is likely a mistake in the schedule.</extracomment>
        <translation>Please check:</translation>
    </message>
    <message>
        <source>settings.cfg не сохранён.</source>
        <translation>settings.cfg was not saved.</translation>
    </message>
    <message>
        <source>Изменения не сохранены в settings.cfg.</source>
        <translation>Changes are not saved in settings.cfg.</translation>
    </message>
    <message>
        <source>Расписание</source>
        <extracomment>What a screen reader calls the schedule window&apos;s table.</extracomment>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>settings.cfg не сохранён: %1</source>
        <extracomment>%1 says why the entry still open in the table was refused.</extracomment>
        <translation>settings.cfg was not saved: %1</translation>
    </message>
    <message>
        <source>Ячейка %1: сначала введите заново, сколько таблеток осталось и сколько на приём.</source>
        <extracomment>Pills cannot be added to a count that settings.cfg holds unreadable; %1 is the box.</extracomment>
        <translation>Box %1: first type again how many pills are left and how many per dose.</translation>
    </message>
    <message>
        <source>Ячейка %1: больше %2 таблеток не поместится.</source>
        <extracomment>%1 is the box, %2 the most pills a box may count.</extracomment>
        <translation>Box %1: no more than %2 pills can be counted.</translation>
    </message>
    <message>
        <source>Пополнить запас</source>
        <translation>Add pills</translation>
    </message>
    <message>
        <source>Сколько таблеток добавить в ячейку %1? Сейчас в ней %2.</source>
        <extracomment>%1 is the box, %2 the pills it has left now.</extracomment>
        <translation>How many pills to add to box %1? It has %2 now.</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>В ячейку %1 добавлено таблеток: %2.</source>
        <extracomment>%1 is the box, %2 the pills added.</extracomment>
        <translation>Pills added to box %1: %2.</translation>
    </message>
    <message>
        <source>Пополнить запас…</source>
        <extracomment>Adds pills to what the box of the table&apos;s current row has left.</extracomment>
        <translation>Add pills…</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>папку не удалось записать на диск</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the folder could not be written to the disk</translation>
    </message>
    <message>
        <source>файл записался не полностью (возможно, на диске нет места)</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file was not written in full (the disk may be full)</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл только для чтения</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>папки %1 больше нет</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; %1 is the file&apos;s folder</extracomment>
        <translation>the folder %1 no longer exists</translation>
    </message>
    <message>
        <source>файл удалён или перемещён</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file was deleted or moved</translation>
    </message>
    <message>
        <source>файл не читается</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; lower case, no full stop</extracomment>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>копию settings.cfg.bak сохранить не удалось: %1</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; %1 is why the copy failed</extracomment>
        <translation>the copy settings.cfg.bak could not be saved: %1</translation>
    </message>
    <message>
        <source>Ошибка записи настроек
%1: %2</source>
        <extracomment>%1 is the settings file&apos;s path, %2 the reason</extracomment>
        <translation>Error saving the settings
%1: %2</translation>
    </message>
</context>
<context>
    <name>SettingsIni</name>
    <message>
        <source>не удалось записать временный файл в папке %1</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; %1 is the folder</extracomment>
        <translation>a temporary file could not be written in the folder %1</translation>
    </message>
    <message>
        <source>не удалось прочитать временный файл в папке %1</source>
        <extracomment>The reason after &quot;settings.cfg: &quot;; %1 is the folder</extracomment>
        <translation>a temporary file in the folder %1 could not be read</translation>
    </message>
</context>
<context>
    <name>SettingsKeys</name>
    <message>
        <source>нет числа %1</source>
        <extracomment>Why the schedule cannot be read; %1 is a key of settings.cfg</extracomment>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1 должно быть целым числом от 0 до %2</source>
        <extracomment>Why the schedule cannot be read; %1 is a key of settings.cfg, %2 its largest value</extracomment>
        <translation>%1 must be a whole number from 0 to %2</translation>
    </message>
    <message>
        <source>%1 × %2 больше %3</source>
        <extracomment>Why the schedule cannot be read; %1 and %2 are the keys of the counts, %3 the largest number of calls</extracomment>
        <translation>%1 × %2 is more than %3</translation>
    </message>
    <message>
        <source>Ячейка %1: в settings.cfg %2 = «%3» — %4. Запас ячейки не считается, а значение в файле остаётся, пока вы не введёте его заново.</source>
        <extracomment>%1 is a box&apos;s number, %2 a key of settings.cfg, %3 its text in the file, %4 why it cannot be read.</extracomment>
        <translation>Box %1: in settings.cfg %2 = “%3” — %4. The box&apos;s pills are not counted, and the value stays in the file until you type it again.</translation>
    </message>
    <message>
        <source>не целое число от %1 до %2</source>
        <extracomment>Why a value of settings.cfg cannot be read; %1 and %2 are its bounds.</extracomment>
        <translation>not a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>не время подсчёта в секундах Unix</source>
        <extracomment>Why the time a box was counted cannot be read from settings.cfg.</extracomment>
        <translation>not a count time in Unix seconds</translation>
    </message>
    <message>
        <source>время подсчёта ещё не наступило</source>
        <extracomment>Why the time a box was counted cannot be taken from settings.cfg.</extracomment>
        <translation>the count time has not come yet</translation>
    </message>
    <message>
        <source>settings.cfg: %1 = «%2» — %3; предупреждаю за %4 дней.</source>
        <extracomment>%1 is the key of settings.cfg, %2 its text, %3 why it cannot be read, %4 the days taken instead.</extracomment>
        <translation>settings.cfg: %1 = “%2” — %3; warning %4 days ahead.</translation>
    </message>
</context>
<context>
    <name>SettingsRead</name>
    <message>
        <source>это папка, а не файл</source>
        <extracomment>Why a file such as settings.cfg cannot be read; lower case, no full stop</extracomment>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл, а канал или устройство</source>
        <extracomment>Why a file such as settings.cfg cannot be read; lower case, no full stop</extracomment>
        <translation>it is not a regular file but a pipe or a device</translation>
    </message>
    <message>
        <source>строка %1 «%2»: в ней нет знака «=»</source>
        <extracomment>In the brackets of &quot;Часть файла settings.cfg не удалось прочитать (…).&quot;; %1 is the line&apos;s number, %2 its text</extracomment>
        <translation>line %1 “%2”: it has no “=” sign</translation>
    </message>
    <message>
        <source>строка %1 «%2»: в ней нет закрывающей скобки «]»</source>
        <extracomment>In the brackets of &quot;Часть файла settings.cfg не удалось прочитать (…).&quot;; %1 is the line&apos;s number, %2 its text</extracomment>
        <translation>line %1 “%2”: it has no closing bracket “]”</translation>
    </message>
    <message>
        <source>строка %1 «%2»: байты, которые не удалось прочитать, показаны знаком «%3»</source>
        <extracomment>In the brackets of &quot;Часть файла settings.cfg не удалось прочитать (…).&quot;; %1 is the line&apos;s number, %2 its text, %3 the sign shown for each byte that could not be read</extracomment>
        <translation>line %1 “%2”: bytes that could not be read are shown as “%3”</translation>
    </message>
    <message>
        <source>строка %1 «%2»</source>
        <extracomment>In the brackets of &quot;Часть файла settings.cfg не удалось прочитать (…).&quot;; %1 is the line&apos;s number, %2 its text</extracomment>
        <translation>line %1 “%2”</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Часть файла settings.cfg не удалось прочитать (%1). Его копия сохранена как settings.cfg.bak.</source>
        <extracomment>%1 names the line and what is wrong with it</extracomment>
        <translation>Part of the file settings.cfg could not be read (%1). A copy of it was saved as settings.cfg.bak.</translation>
    </message>
    <message>
        <source>Часть файла settings.cfg не удалось прочитать (%1). Сохранить его копию не удалось.</source>
        <extracomment>%1 names the line and what is wrong with it</extracomment>
        <translation>Part of the file settings.cfg could not be read (%1). A copy of it could not be saved.</translation>
    </message>
    <message>
        <source>Файл settings.cfg не найден в папке
%1</source>
        <extracomment>%1 is the folder</extracomment>
        <translation>The file settings.cfg was not found in the folder
%1</translation>
    </message>
    <message>
        <source>В файле settings.cfg в папке
%1
нет ни %2, ни %3.</source>
        <extracomment>%1 is the folder, %2 and %3 the keys of the two counts</extracomment>
        <translation>The file settings.cfg in the folder
%1
has neither %2 nor %3.</translation>
    </message>
    <message>
        <source>В файле settings.cfg в папке
%1
нет %2.</source>
        <extracomment>%1 is the folder, %2 the key of the missing count</extracomment>
        <translation>The file settings.cfg in the folder
%1
has no %2.</translation>
    </message>
    <message>
        <source>В файле нужны %1 (число ячеек) и %2 (число сигналов ячейки); без них сигналов не будет.</source>
        <extracomment>On the line after the missing counts; %1 and %2 are their keys</extracomment>
        <translation>The file needs %1 (the number of boxes) and %2 (the number of calls per box); without them there are no calls.</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <extracomment>Why settings.cfg cannot be read; lower case, no full stop</extracomment>
        <translation>read error</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <extracomment>Why settings.cfg cannot be read; lower case, no full stop</extracomment>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>Неверные значения %1 и %2 в файле settings.cfg: это должны быть целые числа от 0 до %3, и их произведение (число сигналов) тоже не может быть больше %3.</source>
        <extracomment>%1 and %2 are the keys of the counts, %3 the largest count</extracomment>
        <translation>Wrong values of %1 and %2 in the file settings.cfg: they must be whole numbers from 0 to %3, and their product (the number of calls) cannot be more than %3 either.</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <source>Vellomin</source>
        <translation>Vellomin</translation>
    </message>
    <message>
        <source>Название лекарства</source>
        <translation>Medicine name</translation>
    </message>
    <message>
        <source>Название лекарства в выбранной ячейке.</source>
        <translation>The name of the medicine in the selected box.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Сохранить все&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Save all&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Сохранить все</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>Отправить все сигналы в устройство и сохранить их в settings.cfg. Доступно после подключения.</source>
        <translation>Send all calls to the device and save them in settings.cfg. Available once the device is connected.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Очистить название&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Clear name&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Очистить название</source>
        <translation>Clear name</translation>
    </message>
    <message>
        <source>Очистить название лекарства.</source>
        <translation>Clear the medicine name.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Подключить&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Connect&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Подключить устройство.</source>
        <translation>Connect the device.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Прочитать все&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:18pt;&quot;&gt;Read all&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Прочитать все</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>Прочитать все сигналы из устройства. Доступно после подключения.</source>
        <translation>Read all calls from the device. Available once the device is connected.</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Время выбранного сигнала, часы и минуты; сигнал звучит каждый день.</source>
        <translation>The time of the selected call, in hours and minutes; the call sounds every day.</translation>
    </message>
    <message>
        <source>Сигнал включён</source>
        <translation>Call on</translation>
    </message>
    <message>
        <source>Отмечено: выбранный сигнал звучит. Не отмечено: выключен.</source>
        <translation>Ticked: the selected call sounds. Not ticked: it is off.</translation>
    </message>
    <message>
        <source>Ячейка</source>
        <extracomment>A compartment of the device, holding one medicine</extracomment>
        <translation>Box</translation>
    </message>
    <message>
        <source>Номер ячейки.</source>
        <translation>The number of the box.</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <extracomment>One of a box&apos;s alarms, sounded at its time every day</extracomment>
        <translation>Call</translation>
    </message>
    <message>
        <source>Номер сигнала выбранной ячейки.</source>
        <translation>The number of the call in the selected box.</translation>
    </message>
    <message>
        <source>Данные сохранены</source>
        <translation>Data saved</translation>
    </message>
    <message>
        <source>Данные получены</source>
        <translation>Data received</translation>
    </message>
    <message>
        <source>Ошибка передачи данных</source>
        <translation>Data transfer error</translation>
    </message>
    <message>
        <source>Закрыть программу?</source>
        <translation>Close the program?</translation>
    </message>
    <message>
        <source>Настройки не сохранены. Закрыть программу без сохранения?</source>
        <translation>The settings were not saved. Close the program without saving?</translation>
    </message>
    <message>
        <source>Устройство подключено</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>Устройство не найдено</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>…и ещё %1.</source>
        <extracomment>The last line of a list of differences; %1 is how many more there are</extracomment>
        <translation>…and %1 more.</translation>
    </message>
    <message>
        <source>Расписание в устройстве отличается от окна:
%1</source>
        <extracomment>%1 is the list of differences, one a line</extracomment>
        <translation>The schedule in the device differs from the window:
%1</translation>
    </message>
    <message>
        <source>Устройство хранит в точности расписание окна.</source>
        <translation>The device holds exactly the window&apos;s schedule.</translation>
    </message>
    <message>
        <source>ячейка %1, сигнал %2</source>
        <extracomment>One of a list of calls: box %1, call %2.</extracomment>
        <translation>box %1, call %2</translation>
    </message>
    <message>
        <source>%1 и ещё %2</source>
        <extracomment>The end of a list of calls; %1 is the list so far, %2 how many more.</extracomment>
        <translation>%1 and %2 more</translation>
    </message>
    <message>
        <source>Включены сигналы без времени (%1): %2.
Никто не задал им время, и такими их нельзя записать ни в устройство, ни в settings.cfg.</source>
        <extracomment>%1 is how many calls, %2 their list.</extracomment>
        <translation>Calls switched on without a time (%1): %2.
Nobody gave them a time, and as they are they cannot be written to the device or to settings.cfg.</translation>
    </message>
    <message>
        <source>Задать время</source>
        <translation>Set the time</translation>
    </message>
    <message>
        <source>Выключить их</source>
        <translation>Switch them off</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>выключение сигналов без времени</source>
        <extracomment>An undo step: the calls without a time switched off before a save.</extracomment>
        <translation>switching off the calls without a time</translation>
    </message>
    <message>
        <source>очистка названия</source>
        <extracomment>An undo step: the main window&apos;s button that empties the name.</extracomment>
        <translation>clearing the name</translation>
    </message>
    <message>
        <source>чтение из устройства</source>
        <extracomment>An undo step: every call read from the device.</extracomment>
        <translation>reading from the device</translation>
    </message>
    <message>
        <source>Отменить «%1»</source>
        <extracomment>The undo command, named after the step it takes back: &quot;Отменить «ввод времени»&quot;.</extracomment>
        <translation>Undo “%1”</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить «%1»</source>
        <extracomment>The redo command, named after the step it brings back: &quot;Повторить «ввод времени»&quot;.</extracomment>
        <translation>Redo “%1”</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Ошибка передачи данных
Устройство отключено во время передачи: расписание в окне осталось прежним. Подключите устройство и повторите.</source>
        <translation>Data transfer error
The device was unplugged during the transfer: the schedule in the window is unchanged. Plug the device in and try again.</translation>
    </message>
    <message>
        <source>Подключено несколько устройств. Какое из них подключить?</source>
        <translation>Several devices are plugged in. Which one should be connected?</translation>
    </message>
    <message>
        <source>Подключено</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Подключено несколько устройств: нажмите «Подключить» и выберите одно</source>
        <translation>Several devices are plugged in: press “Connect” and choose one</translation>
    </message>
    <message>
        <source>Несколько устройств: нажмите «Подключить»</source>
        <translation>Several devices: press “Connect”</translation>
    </message>
    <message>
        <source>Устройство не открывается: %1. Нужен доступ к нему (правило udev); после установки правила переподключите устройство</source>
        <extracomment>%1 is the system&apos;s reason</extracomment>
        <translation>The device cannot be opened: %1. Access to it is needed (the udev rule); after installing the rule, plug the device in again</translation>
    </message>
    <message>
        <source>Нет доступа к устройству</source>
        <translation>No access to the device</translation>
    </message>
    <message>
        <source>Устройство отключено</source>
        <translation>The device is unplugged</translation>
    </message>
    <message>
        <source>Отключено</source>
        <translation>Unplugged</translation>
    </message>
    <message>
        <source>Не подключено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Время перешло на летнее: запишите расписание в устройство, иначе сигналы сдвинутся на час</source>
        <translation>The clock has changed to summer time: write the schedule to the device, or the alarms will be an hour off</translation>
    </message>
    <message>
        <source>Летнее время: запишите снова</source>
        <translation>Summer time: write again</translation>
    </message>
    <message>
        <source>Время перешло на зимнее: запишите расписание в устройство, иначе сигналы сдвинутся на час</source>
        <translation>The clock has changed to winter time: write the schedule to the device, or the alarms will be an hour off</translation>
    </message>
    <message>
        <source>Зимнее время: запишите снова</source>
        <translation>Winter time: write again</translation>
    </message>
    <message>
        <source>Записано в устройство %1</source>
        <extracomment>%1 is a date and time</extracomment>
        <translation>Written to the device %1</translation>
    </message>
    <message>
        <source>Записано %1</source>
        <translation>Written %1</translation>
    </message>
    <message>
        <source>Расписание совпадает с прочитанным из устройства</source>
        <translation>The schedule is the one read from the device</translation>
    </message>
    <message>
        <source>Совпадает с устройством</source>
        <translation>Same as the device</translation>
    </message>
    <message>
        <source>Изменения не записаны в устройство</source>
        <translation>Changes not written to the device</translation>
    </message>
    <message>
        <source>Изменения не записаны</source>
        <translation>Changes not written</translation>
    </message>
    <message>
        <source>Записано в устройство %1. Изменения не записаны в устройство</source>
        <extracomment>%1 is a date and time</extracomment>
        <translation>Written to the device %1. Changes not written to the device</translation>
    </message>
    <message>
        <source>Не записано в устройство</source>
        <translation>Not written to the device</translation>
    </message>
    <message>
        <source>Не записано</source>
        <translation>Not written</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <extracomment>The state line: the link, then what the device holds, each short</extracomment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1
%2</source>
        <extracomment>The state line&apos;s tooltip: the link, then what the device holds</extracomment>
        <translation>%1
%2</translation>
    </message>
    <message>
        <source>Таблетки заканчиваются</source>
        <extracomment>The state line, when a box runs out of pills soon</extracomment>
        <translation>Pills running out</translation>
    </message>
</context>
<context>
    <name>WidgetMenu</name>
    <message>
        <source>Сохранено в settings.cfg, %1</source>
        <extracomment>%1 is the time of the save.</extracomment>
        <translation>Saved to settings.cfg, %1</translation>
    </message>
    <message>
        <source>Подключить устройство.</source>
        <translation>Connect the device.</translation>
    </message>
    <message>
        <source>Прочитать все сигналы из устройства.</source>
        <translation>Read all calls from the device.</translation>
    </message>
    <message>
        <source>Сохранить все: в устройство и в settings.cfg.</source>
        <translation>Save all: to the device and to settings.cfg.</translation>
    </message>
    <message>
        <source>Очистить название лекарства.</source>
        <translation>Clear the medicine name.</translation>
    </message>
    <message>
        <source>Флажок слева: сигнал включён.</source>
        <extracomment>Beside a ticked box, as the main window&apos;s checkbox left of the time.</extracomment>
        <translation>A tick on the left: the call is on.</translation>
    </message>
    <message>
        <source>Порядок: подключите устройство → задайте время, включите сигналы, введите названия → сохраните всё. Прочитать и сохранить можно только после подключения.</source>
        <translation>In order: connect the device → set the times, switch the calls on, type the names → save all. Reading and saving work only once the device is connected.</translation>
    </message>
    <message>
        <source>Закрытие окна: после «Да» всё уходит в устройство и в settings.cfg.</source>
        <extracomment>«Да» is the button of the box that asks before the window closes.</extracomment>
        <translation>Closing the window: after “Yes” everything goes to the device and to settings.cfg.</translation>
    </message>
    <message>
        <source>Сигналы повторяются каждый день.</source>
        <translation>The calls repeat every day.</translation>
    </message>
    <message>
        <source>Расписание…</source>
        <translation>Schedule…</translation>
    </message>
    <message>
        <source>Печать расписания…</source>
        <translation>Print the schedule…</translation>
    </message>
    <message>
        <source>Проверить устройство…</source>
        <translation>Check the device…</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>F1 — справка, F2 — расписание, Ctrl+S — сохранить в settings.cfg без устройства, Ctrl+Z и Ctrl+Y — отменить и повторить. Правая кнопка мыши на окне — меню.</source>
        <translation>F1 — help, F2 — schedule, Ctrl+S — save to settings.cfg without the device, Ctrl+Z and Ctrl+Y — undo and redo. Right-click on the window — the menu.</translation>
    </message>
    <message>
        <source>В расписании наберите время (8, 14, 930, 9:30) или название прямо в ячейке или после двойного щелчка. Tab, Shift+Tab — дальше, назад; пробел — вкл./выкл.; Delete — выкл.; Enter — к сигналу; Esc — закрыть; Ctrl+N — N раз в день; Ctrl+Shift+C — время во все ячейки.</source>
        <translation>In the schedule, type a time (8, 14, 930, 9:30) or a name right into the cell, or after a double-click. Tab, Shift+Tab — next, back; Space — on/off; Delete — off; Enter — go to the call; Esc — close; Ctrl+N — N times a day; Ctrl+Shift+C — the times to every box.</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
</context>
</TS>
