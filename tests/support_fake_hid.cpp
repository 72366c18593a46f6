/*
 * Scripts the fake HID layer with one device, replacing earlier interfaces, before Connect is
 * pressed.
 */
#include "fake_hid.h"
#include "support.h"

SeenBox connect_fake_device(QWidget *window, unsigned short report_length)
{
    fake_hid::Interface device {DEVICE_PATH};
    device.report_length = report_length;
    fake_hid::script().interfaces = {device};
    return press(window, "ConnectButton");
}
