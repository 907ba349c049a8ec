// Precompiled header of the tests: the program's, GoogleTest, the engines and the Qt types the
// tests use most.
#pragma once
#include "pch_widgets.h"
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include "support/Engines.h"
