#pragma once

#include <QDir>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

#include "app/usersettings.h"
#include "enginefixture.h"
#include "mainwindow/mainwindow.h"

// A main window started on a settings file written beforehand, so start-up goes straight to
// loading the user's settings, and on vendor facts of the test's choosing.
class MainWindowTest : public EngineTest {
  protected:
    // Defaults of the settings file; tests change what they need before CreateMain.
    QMap<QString, QString> defaults = {
        {"Width", "1200"}, {"Height", "800"}, {"Top", "40"},      {"Left", "30"},
        {"Layout", "2"},   {"Load", "900"},   {"Display", "900"}, {"AutoZoom", "1"},
    };
    QString latestVersion = QStringLiteral("5.2.1.2128");
    // Further changes to the settings file and further vendor facts.
    std::function<void(TQVUserSettings&)> editSettings;
    QString vendorExtra;

    TfrmMain& CreateMain() {
        QDir().mkpath(DataPath());
        TQVUserSettings settings;
        settings.BuildDefaults();
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
            settings.WriteStr(QStringLiteral("Defaults"), it.key(), it.value(), false);
        }
        if (editSettings) {
            editSettings(settings);
        }
        settings.Save(DataPath() + QStringLiteral("/qvu.xml"));
        WriteFileBytes(DataPath() + QStringLiteral("/vendor.ini"),
                       QStringLiteral("[Support]\n"
                                      "HelpLink=https://help.quovale.test/start\n"
                                      "SupportAddress=desk@quovale.test\n"
                                      "[Release]\n"
                                      "LatestVersion=%1\n"
                                      "NoticeLine=\"Copyright (c) Quovale Software.\"\n"
                                      "Website=https://www.quovale.test/download\n")
                               .arg(latestVersion)
                               .toUtf8() +
                           vendorExtra.toUtf8());
        CreateEngine();
        main_ = std::make_unique<TfrmMain>(Engine());
        return *main_;
    }

    TfrmMain& Main() { return *main_; }
    QStringList Boxes() const { return platform_.boxes.Texts(); }
    int SettingInt(const QString& name) {
        return Engine().ReadInt(QStringLiteral("Defaults"), name, -1);
    }

    std::unique_ptr<TfrmMain> main_;
};
