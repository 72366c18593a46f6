#include "main.h"

// On Windows the toolkit's WinMain builds argc/argv and calls this.
int main(int argc, char **argv)
{
    return qMain(argc, argv);
}
