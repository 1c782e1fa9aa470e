#pragma once
// Test side of the seams: while a ScriptedSeams lives, boxes take the queued
// answers, dialogs run the registered handlers, and any box or dialog the
// test did not script fails the test.
#include "seams/seams.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <map>

namespace seams {

class ScriptedSeams {
public:
    ScriptedSeams()
    {
        hooks_.box = [this](const BoxRecord& r) -> std::optional<Answer> {
            BoxRecord rec = r;
            if (answers_.empty()) {
                rec.answer = Answer::Cancel;
                boxes.push_back(rec);
                return std::nullopt;
            }
            rec.answer = answers_.front();
            answers_.pop_front();
            boxes.push_back(rec);
            return rec.answer;
        };
        hooks_.dialog = [this](QDialog& d) -> std::optional<int> {
            dialogsOpened << d.objectName();
            auto it = dialogHandlers_.find(d.objectName());
            if (it == dialogHandlers_.end())
                return std::nullopt;
            return it->second(d);
        };
        hooks_.unscripted = [](const QString& what) {
            ADD_FAILURE() << "nieoczekiwane: " << what.toStdString();
        };
        hooks_.pump = [this] {
            ++pumps;
            if (onPump)
                onPump(pumps);
        };
        hooks_.openUrl = [this](const QUrl& u) { urls << u.toString(); };
        hooks_.endProgram = [this](int code) { ends.push_back(code); };
        previous_ = testHooks();
        setTestHooks(&hooks_);
    }
    ~ScriptedSeams()
    {
        setTestHooks(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " odpowiedzi nie zostało użytych";
    }
    ScriptedSeams(const ScriptedSeams&) = delete;
    ScriptedSeams& operator=(const ScriptedSeams&) = delete;

    // The next box gets this answer.
    void answer(Answer a) { answers_.push_back(a); }
    // What to do when the dialog of this objectName opens; returns its result.
    void onDialog(const QString& objectName, std::function<int(QDialog&)> handler)
    {
        dialogHandlers_[objectName] = std::move(handler);
    }
    void setUser(const QString& user, const QString& computer)
    {
        hooks_.userName = user;
        hooks_.computerName = computer;
    }
    void setProgramDir(const QString& dir) { hooks_.programDir = dir; }
    void setPrinters(const QStringList& names) { hooks_.printers = names; }
    TestHooks& hooks() { return hooks_; }

    std::vector<BoxRecord> boxes;
    QStringList dialogsOpened;
    QStringList urls;
    std::vector<int> ends;
    int pumps = 0;
    std::function<void(int)> onPump;

private:
    TestHooks hooks_;
    TestHooks* previous_ = nullptr;
    std::deque<Answer> answers_;
    std::map<QString, std::function<int(QDialog&)>> dialogHandlers_;
};

} // namespace seams
