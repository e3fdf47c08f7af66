#pragma once

#include <QProcess>
#include <QString>

// xcompmgr on a test's X server; running once it owns the compositing selection, so a
// program started afterwards sees a compositor. Ends it in the destructor.
class XcompmgrProzess {
public:
    explicit XcompmgrProzess(const QString& display);
    ~XcompmgrProzess();
    XcompmgrProzess(const XcompmgrProzess&) = delete;
    XcompmgrProzess& operator=(const XcompmgrProzess&) = delete;

    bool laeuft() const { return laeuft_; }

private:
    QProcess prozess_;
    bool laeuft_ = false;
};
