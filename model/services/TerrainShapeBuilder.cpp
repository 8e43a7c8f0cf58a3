/*
 * Each builder shares a cell holding its own address, which references hold weakly. The destructor
 * nulls the cell, so Get gives null even while some other lock still keeps the cell alive.
 */
#include "model/services/TerrainShapeBuilder.h"

CTerrainShapeBuilder::CTerrainShapeBuilder() : m_pSelf(std::make_shared<CTerrainShapeBuilder*>(this)) {}

CTerrainShapeBuilder::CTerrainShapeBuilder(const CTerrainShapeBuilder&)
    : m_pSelf(std::make_shared<CTerrainShapeBuilder*>(this)) {}

CTerrainShapeBuilder::~CTerrainShapeBuilder() { *m_pSelf = nullptr; }

CTerrainShapeBuilderRef::CTerrainShapeBuilderRef(CTerrainShapeBuilder* pBuilder) {
  if (pBuilder != nullptr) m_pSelf = pBuilder->m_pSelf;
}

CTerrainShapeBuilder* CTerrainShapeBuilderRef::Get() const {
  std::shared_ptr<CTerrainShapeBuilder*> self = m_pSelf.lock();
  return self ? *self : nullptr;
}
