#pragma once

// State of a data feed's status light: off, ready, data arriving, failed.
enum class FeedState { Off, Ready, Activity, Failed };
