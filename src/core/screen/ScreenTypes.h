// The widget and program types that a screen's header names by pointer or reference,
// declared here once so that the header needs none of their own headers.
#pragma once

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace tamvex {

class EditGrid;
class MenuRegistry;
class ReportGrid;
class Session;

}  // namespace tamvex
