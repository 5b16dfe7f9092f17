#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/engine.h"
#include "fakes.h"
#include "tempdatahome.h"

// A test with a fresh data home, the fake platform services, and an engine created on demand
// (creation writes the start-up log entries) that reports to a recording main frame.
class EngineTest : public ::testing::Test {
  protected:
    ~EngineTest() override { DestroyEngine(); }

    TQVEngine& CreateEngine() {
        engine_ = std::make_unique<TQVEngine>();
        engine_->SetMainFrame(&frame_);
        return *engine_;
    }
    void DestroyEngine() { engine_.reset(); }
    TQVEngine& Engine() { return *engine_; }
    QString DataPath() const { return home_.DataPath(); }

    TempDataHome home_;
    ScopedFakePlatform platform_;
    RecordingMainFrame frame_;
    std::unique_ptr<TQVEngine> engine_;
};
