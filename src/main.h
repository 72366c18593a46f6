/*
 * Declares a function that takes main's arguments and returns an int.
 */
#pragma once

int qMain(int argc, char **argv);
