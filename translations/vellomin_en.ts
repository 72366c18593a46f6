<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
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
        <translation>Send every call to the device and save them in settings.cfg. Available once the device is connected.</translation>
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
        <translation>Read every call from the device. Available once the device is connected.</translation>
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
        <translation>Box</translation>
    </message>
    <message>
        <source>Номер ячейки.</source>
        <translation>The number of the box.</translation>
    </message>
    <message>
        <source>Сигнал</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Номер сигнала выбранной ячейки.</source>
        <translation>The number of the call in the selected box.</translation>
    </message>
</context>
</TS>
