// What the lookups' windows repeat: the flag set while a lookup fills its boxes at opening (so
// their change signals start no search), and a named radio button.
#pragma once

#include <QRadioButton>
#include <QString>

namespace tamvex {

class LoadingFlag {
public:
    explicit LoadingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoadingFlag() { flag_ = false; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    bool& flag_;
};

inline QRadioButton* lookupOption(QWidget* parent, const char* name, const QString& text)
{
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

}  // namespace tamvex
