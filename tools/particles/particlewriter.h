// The particle-system writer: a "QVPSF" file of a version (203, 204 or 205; later versions get the
// version-204 layout) from the parameters, field by field as the reader takes them. Blocks the version
// lacks are left out.
//
// Text descriptions, one field per line ("#" starts a comment), numbers separated by blanks:
//   version 205                  pool 64                 emission_time 2
//   gravity <on> <gravity>       floor <on> <height> <bounce factor>
//   stop <kills> <minimum factor>                        interpolated <0|1>
//   emission|lifetime|lifetime_spread|size|speed|speed_spread|spin|spin_spread <6 numbers>
//   direction|direction_spread <6 x 3 numbers>           colour <6 x 4 numbers>
//   spawn_shape <0|1|2>          box <min x y z> <max x y z>
#pragma once

#include "engine/particle/particlesystem.h"

#include <string>

class cStream;

struct ParticleFileDescription {
    uint32_t version = QVPSF_VERSION;
    ParticleParameters parameters;
};

bool WriteParticleSystem(const ParticleFileDescription& file, cStream& out);
bool WriteParticleSystemFile(const ParticleFileDescription& file, const std::string& path);
// False with a message "<source>:<line>: ..." for an unknown field, a wrong count of numbers or a value
// the reader refuses or its field cannot hold.
bool ParseParticleSystemText(const std::string& text, ParticleFileDescription& file, std::string& error,
                             const std::string& source = "description");
