// German texts for Qt's own dialog parts (context menus of text boxes, standard buttons),
// from Qt's translation catalogue when the machine has it.
#pragma once

class QCoreApplication;

namespace kolvaron {

// Loads qtbase_de from Qt's translations folder; does nothing when it is not installed.
void InstallGermanTranslations(QCoreApplication& app);

}  // namespace kolvaron
