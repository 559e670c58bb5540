/*
 * When English is the current language, moves each listed control, found by object name anywhere
 * under the window, to its English geometry and realigns labels given an alignment. A name with no
 * match logs a warning and is skipped.
 */
#include "englishplaces.h"

#include "state/language.h"

#include <QLabel>

void PlaceForEnglish(QWidget *window, std::initializer_list<EnglishPlace> places)
{
    if (CurrentLanguage() != Language::English)
        return;
    for (const EnglishPlace &p : places) {
        auto *control = window->findChild<QWidget *>(QLatin1String(p.name));
        if (!control) {
            qWarning("quellmor: no control %s to place", p.name);
            continue;
        }
        control->setGeometry(p.place);
        if (auto *label = qobject_cast<QLabel *>(control); label && p.align)
            label->setAlignment(p.align);
    }
}
