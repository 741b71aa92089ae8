#pragma once

#include <QString>
#include <QStringList>

namespace lanze {

// Every message, warning, confirmation and error box of the program goes through here. The program
// installs real boxes; tests install a MessageRecorder.
class Messages {
  public:
    enum class Kind { Info, Warning, Confirm, Error, SaveQuestion };
    // What to do with unsaved edits when their window is being closed.
    enum class SaveChoice { Save, Discard, Stay };

    virtual ~Messages() = default;
    virtual void info(const QString& text, const QString& title = QString()) = 0;
    virtual void warning(const QString& text, const QString& title = QString()) = 0;
    // OK/Cancel with the program title as caption; true for OK.
    virtual bool confirm(const QString& text) = 0;
    // The standard error box for failures a command does not handle itself.
    virtual void error(const QString& text, const QString& title = QString()) = 0;
    // 保存 / 不保存 / 取消 for a window closed with unsaved edits.
    virtual SaveChoice askToSave(const QString& text) = 0;

    // The installed instance. Before anything is installed, messages go to the log.
    static Messages& current();
    static void install(Messages* messages);  // not owned; nullptr restores the log
};

// Keeps every text shown and answers confirmations from a queue (OK when the queue is empty).
class MessageRecorder : public Messages {
  public:
    struct Shown {
        Kind kind;
        QString text;
    };

    MessageRecorder() { Messages::install(this); }
    ~MessageRecorder() override { Messages::install(nullptr); }

    void info(const QString& text, const QString& title = QString()) override;
    void warning(const QString& text, const QString& title = QString()) override;
    bool confirm(const QString& text) override;
    void error(const QString& text, const QString& title = QString()) override;
    // Answers from the save queue; Stay when it is empty, so nothing is lost by a test that did not ask.
    SaveChoice askToSave(const QString& text) override;

    void answerNext(bool ok) { answers_.append(ok); }
    void answerSaveNext(SaveChoice choice) { saveAnswers_.append(choice); }
    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString last() const { return shown_.isEmpty() ? QString() : shown_.last().text; }
    void clear() { shown_.clear(); }

  private:
    QList<Shown> shown_;
    QList<bool> answers_;
    QList<SaveChoice> saveAnswers_;
};

}  // namespace lanze
