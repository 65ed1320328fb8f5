#include "core/Base/woxLinkedList.h"

#include "core/Base/woxDiagnostics.h"

namespace woxListWarning {

void invalidIndex(int position) {
    warnAndLogAs(LogFlag::Detail, "Warning! Invalid Index: %d \n", "Warning! Invalid Index: %d", position);
}

void insertIntoEmptyList(int position) {
    warnAndLog(LogFlag::Detail,
               "Warning! Pos: %d out of bounds. List is empty. Adding at the beginning of the list...\n", position);
}

void insertAtEnd(int position) {
    warnAndLogAs(LogFlag::Detail, "Warning! Pos - %d  out of bounds. Adding at the end of the list...\n",
                 "Warning! Pos: %d out of bounds. Adding at the end of the list...\n", position);
}

void invalidRemoval() {
    warnLineAndLog(LogFlag::Detail, "Warning! Invalid element position to delete!");
}

void nothingToRemove() {
    warnLineAndLog(LogFlag::Detail, "Warning! No element to delete from the list!");
}

}  // namespace woxListWarning
