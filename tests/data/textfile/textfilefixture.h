/*
 * A fixture for tests of the text-file interface. Each test writes price files into a temporary
 * folder, calls Create to build a TQVInterfaceText over that folder, and then requests histories
 * and bars through it. Create must run before Interface, Request or Bar, since they dereference
 * interface_. Level-1 log entries are collected in logged as title|text, and feed-state changes in
 * states, in the order they arrive.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "data/textfile/interfacetext.h"
#include "tempdatahome.h"

// A folder of price files written by the test, and the interface reading it, with every log
// entry kept.
class TextFileTest : public ::testing::Test {
  protected:
    QString Folder() const { return dir_.path(); }
    QString PathOf(const QString& relative) const { return dir_.path() + '/' + relative; }

    void Write(const QString& relative, const QByteArray& text) {
        WriteFileBytes(PathOf(relative), text);
    }
    void Append(const QString& relative, const QByteArray& text) {
        QFile file(PathOf(relative));
        // ASSERT_TRUE returns from this void function, so a file that cannot be opened gets
        // nothing written.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(text);
    }

    TQVInterfaceText& Create() {
        TQVTextServices services;
        services.folder = Folder();
        // Only level-1 entries are kept, stored as title|text so that LoggedStarting can match the
        // title and the start of the text with one prefix test.
        services.feed.log = [this](const QString& title, const QString& text, int level) {
            if (level == 1) {
                logged.append(title + '|' + text);
            }
        };
        services.feed.setState = [this](FeedState state) { states.push_back(state); };
        // Calling Create again replaces and destroys the previous interface.
        interface_ = std::make_unique<TQVInterfaceText>(services, nullptr);
        return *interface_;
    }
    TQVInterfaceText& Interface() { return *interface_; }
    // The level-1 entries whose text starts with start.
    QStringList LoggedStarting(const QString& title, const QString& start) const {
        QStringList found;
        for (const QString& line : logged) {
            if (line.startsWith(title + '|' + start)) {
                // The title and the separator are cut off, so each result reads as the entry's own
                // text.
                found.append(line.mid(title.size() + 1));
            }
        }
        return found;
    }
    // The history of a symbol: its handle, 0 when there is none.
    int Request(const QString& folder, const QString& symbol, TQVInterval interval,
                int bars = 1000) {
        return interface_->RequestHistory(folder, symbol, interval, bars);
    }
    PriceBar Bar(int handle, int index) {
        PriceBar bar;
        // GetBar's result is ignored, so a missing bar comes back as a default PriceBar.
        interface_->GetBar(handle, index, bar);
        return bar;
    }

    // dir_ is declared before interface_, so the interface is destroyed first and the folder is
    // removed only after it.
    QTemporaryDir dir_;
    QStringList logged;
    std::vector<FeedState> states;
    std::unique_ptr<TQVInterfaceText> interface_;
};
