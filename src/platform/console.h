#pragma once

#include <QString>

enum class ConsoleStream { Output, Error };

// Writes text to the terminal the program was started from (standard output
// or error). On Windows the program has no console of its own: the text goes
// to the console of the command prompt that started it, or to the file or
// pipe its output was sent to; with neither it goes nowhere.
void WriteToConsole(const QString &text, ConsoleStream stream);
