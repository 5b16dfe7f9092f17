// Start-up's bring-up of the data feeds, and switching feeds on and off while the program runs.

#include "app/engine.h"
#include "app/setupwizard.h"

void TQVEngine::LoadUserSettings() {
    wizard_->hide();
    wizard_->setEnabled(false);
    ReadDefaults();
    settingsLoaded_ = true;
    startupDone_ = true;
}
