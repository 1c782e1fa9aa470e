#pragma once
class QTreeWidget;
class QWidget;

namespace admin {

// Writes the group column of every row of the groups window's employee list
// into that employee's file (DANE/PERSONEL/<stem>.<card>), row by row under
// the base library's progress window, with `okno` disabled meanwhile. A
// missing or unwritable file is asked about; No stops the run. True when
// the run was stopped by the user.
bool PrzydzielGrupy(QWidget* okno, QTreeWidget* lista);

} // namespace admin
