<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>BoxStock</name>
    <message numerus="yes">
        <source>%1: таблеток хватит до %2 — на %n дней</source>
        <extracomment>%1 is &quot;Ячейка 2 («Метформин»)&quot;, %2 the date and time of the last whole dose, %n the days from today to then.</extracomment>
        <translation>
            <numerusform>%1: таблеток хватит до %2 — на %n день</numerusform>
            <numerusform>%1: таблеток хватит до %2 — на %n дня</numerusform>
            <numerusform>%1: таблеток хватит до %2 — на %n дней</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CountsDialog</name>
    <message numerus="yes">
        <source>%1 × %2 = %n сигналов, а устройство хранит не больше %3. Уменьшите одно из чисел.</source>
        <translation>
            <numerusform>%1 × %2 = %n сигнал, а устройство хранит не больше %3. Уменьшите одно из чисел.</numerusform>
            <numerusform>%1 × %2 = %n сигнала, а устройство хранит не больше %3. Уменьшите одно из чисел.</numerusform>
            <numerusform>%1 × %2 = %n сигналов, а устройство хранит не больше %3. Уменьшите одно из чисел.</numerusform>
        </translation>
    </message>
</context>
</TS>
