<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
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
