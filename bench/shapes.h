// Each of these adds about `size` objects to a plant. The first is the subject of the request, the second an empty
// folder, and the members of the subject follow.
#pragma once

#include "bench/plant.h"

namespace bench {

constexpr long subjectId = Plant::firstId;
constexpr long emptyFolderId = subjectId + 1;
constexpr long firstMemberId = subjectId + 2;

using Shape = void (*)(Plant& plant, long size);

// A folder with exactly `size` pumps, which are its original contents too.
void Pumps(Plant& plant, long size);

// Document folders with ten subfolders and one datasheet each.
void FolderTree(Plant& plant, long size);

void TopFolders(Plant& plant, long size);

// A pipe whose segments are joined by fittings.
void LongPipe(Plant& plant, long size);

// A plant-breakdown configuration with a list of templates.
void TemplateList(Plant& plant, long size);

// Plant-breakdown templates with ten templates below each. None is in use.
void TemplateTree(Plant& plant, long size);

// A plant-breakdown container whose template has many templates and items.
void Container(Plant& plant, long size);

// Datasheets and diagrams of two kinds each, in turn.
void Documents(Plant& plant, long size);

// Changed documents of the user's discipline, a hundred to a folder, each with its released copy.
void OwnReleases(Plant& plant, long size);

// Releases of another discipline, of a hundred documents each, which supersede as many local ones.
void ForeignReleases(Plant& plant, long size);

// A release of three pumps, for which all other pumps are candidates.
void SmallRelease(Plant& plant, long size);

} // namespace bench
