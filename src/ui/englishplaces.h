#pragma once

#include <QRect>
#include <QWidget>

#include <initializer_list>

// Where a control of a fixed-layout window goes when the windows speak
// English: the windows were laid out for their Chinese texts, and an
// English text is often wider.
struct EnglishPlace
{
    const char *name;         // the control's object name, anywhere in the window
    QRect place;              // its place in its parent
    Qt::Alignment align = {}; // a label's new alignment, when set
};

// Moves the named controls to their English places when English is in use;
// in Chinese every control keeps the place it was given.
void PlaceForEnglish(QWidget *window, std::initializer_list<EnglishPlace> places);
