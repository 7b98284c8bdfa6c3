#include "data_file_rewrite.h"

#include "app/framework/dialog_base.h"
#include "app/framework/messages.h"
#include "win/dos.h"

ReplaceHooks backupHooks(const std::string& backupPath) {
    ReplaceHooks hooks;
    hooks.backupNotDeleted = [backupPath] {
        showMessage(backupPath.c_str(), notDeletedCaption, MB_OK);
        return true;
    };
    return hooks;
}

namespace {

bool wantsBackupBack(const std::string& data, const std::string& backup) {
    const std::string question = data + "\nist unvollständig.\n\nVollständige Sicherung\n" + backup + "\nzurückholen?";
    return showMessage(question.c_str(), notWholeCaption, MB_ICONSTOP | MB_YESNO) == IDYES;
}

bool copiedBack(const std::string& data, const std::string& backup) {
    if (restoreFromBackup(data.c_str(), backup.c_str())) return true;
    showMessage(data.c_str(), missingFileCaption, MB_OK);
    return false;
}

}  // namespace

bool offeredBackupBack(const std::string& data, const std::string& backup) {
    if (checkDataFile(data.c_str()) == ReadResult::ok || checkDataFile(backup.c_str()) != ReadResult::ok) return false;
    return wantsBackupBack(data, backup) && copiedBack(data, backup);
}

bool toldRewrite(ReplaceResult result, const std::string& data, const std::string& backup, int exitStatus) {
    switch (result) {
    case ReplaceResult::ok: return true;
    case ReplaceResult::busy: showMessage(quoteDatabaseBusyText, defaultCaption, MB_ICONSTOP); return false;
    case ReplaceResult::dataNotWhole:
        // The backup may then be the only complete copy: it is never overwritten; the user may
        // have it copied back and do the change again.
        if (checkDataFile(backup.c_str()) == ReadResult::ok && wantsBackupBack(data, backup)) copiedBack(data, backup);
        else showMessage(data.c_str(), notWholeCaption, MB_ICONSTOP);
        return false;
    case ReplaceResult::backupNotDeleted:  // the hook said go on, so the rename failed after it
    case ReplaceResult::notRenamed: showMessage(data.c_str(), notRenamedCaption, MB_OK); return false;
    case ReplaceResult::failed: showMessage(data.c_str(), missingFileCaption, MB_OK); return false;
    case ReplaceResult::backupNotOpened:
    case ReplaceResult::notCreated:
        // The previous data goes back under its own name before the program ends.
        showMessage(data.c_str(), missingFileCaption, MB_OK);
        if (renameBackupBack(data.c_str(), backup.c_str())) dos::exit(exitStatus);
        [[fallthrough]];
    case ReplaceResult::notRestored:
        showMessage((backup + "\nenthält jetzt die Kurse!").c_str(), notRenamedCaption, MB_ICONSTOP);
        dos::exit(exitStatus);
    }
    return false;
}
