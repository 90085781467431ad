#pragma once
#include <QStringList>
#include <QWidget>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lodestar {

// The "New Database" window of the Engine Builder: the name of a new engine DB project and its two
// version lines. "DB Info" shows the same window over the open database's name and version lines,
// to change them; what was typed for a new database comes back at the next "New DB".
class NewDatabaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit NewDatabaseWindow(QWidget* parent = nullptr);

    void showForNew();
    // The open database's lines as it holds them: OK gives back the very bytes of a field not edited.
    void showForInfo(const std::string& name, const std::string& databaseVersion,
                     const std::string& programVersion);
    bool showsInfo() const { return info_; }
    // Empties the name typed for a new database.
    void clearName();

signals:
    // "OK": the builder starts the new database and closes the window when it took the name.
    void newDatabaseRequested(const QString& name, const QString& databaseVersion, const QString& programVersion);
    // "OK" of "DB Info": the builder gives its database these, and closes the window when it took them.
    void infoChanged(const std::string& name, const std::string& databaseVersion,
                     const std::string& programVersion);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Switches the fields between what was typed for a new database and the open database's info.
    void setMode(bool info);

    QLineEdit* NameEdit;
    QCheckBox* AddCheck;
    QLineEdit* ProgramVersionEdit;
    QLineEdit* DatabaseVersionEdit;
    QPushButton* CancelButton;
    QPushButton* OkButton;
    bool info_ = false;
    QStringList typedForNew_; // name, database and program version, while the fields show the info
};

} // namespace lodestar
