#include "game/world.h"

#include "util/logger.h"

World::World() { util::Logger::GetInstance().Log("creating world", 1); }

World::~World() = default;

void World::Draw(sf::RenderTarget&) {}

void World::Update(float) {}
