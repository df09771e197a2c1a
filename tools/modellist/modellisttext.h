// The text form the "modellist" program reads: one record per line, "#" starts a comment, numbers in
// C notation (hexadecimal flags allowed):
//   flags 0x9                       the flags word
//   frames <count> <base frame>     the frame block (animated flags only)
//   vertexcount <n>                 the mesh's vertex count, when it does not follow from the vertices
//   index <i> <i> ...               indices, any number per line
//   vertex u v nx ny nz px py pz    a static vertex, or a morph vertex (frame-major)
//   box minx miny minz maxx maxy maxz
//   bone <skip> <name> minx miny minz maxx maxy maxz <a> <b>
//   bonekey tx ty tz qx qy qz qw sx sy sz
//   skinvertex u v [bone weight nx ny nz px py pz]...
//   transformkey sx sy sz ax ay az angle tx ty tz
#pragma once

#include "tools/modellist/modellistwriter.h"

#include <string>

// False with a message "<source>:<line>: ..." when a record is unknown, malformed or holds a value that
// does not fit its field or that the reader refuses. last_record, when given, gets the line of the last
// record (0 for none): where a description that stops short ends.
bool ParseModelListText(const std::string& text, ModelListDescription& model, std::string& error,
                        const std::string& source = "description", int* last_record = nullptr);
