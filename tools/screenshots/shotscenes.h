#pragma once

class ShotStage;
class TQVEngine;
class TfrmMain;

// The states of the program the user guide shows, in the order it shows them. Each scene drives
// the program through the operations a user has (opening a chart, choosing a symbol, interval
// or style, adding an indicator, starting a back test, saving a template) and saves a picture.

// The first-run setup wizard: ticks both feeds, saves its first page, and finishes it with any
// user name and password, which starts the feeds. Runs while the main window starts up.
void WizardScene(ShotStage& stage, TQVEngine& engine);

// Everything after start-up, ending with the line feed's light turning red once the market
// simulator (process simulatorPid) is stopped; closes the main window at the end.
void ChartScenes(ShotStage& stage, TQVEngine& engine, TfrmMain& main, long long simulatorPid);
