/*
 * Checks the runtime class records behind CObject classes: their names and sizes, questions about
 * the hierarchy, creation from a record or by name, and registration that lasts as long as its
 * registrar. Two small classes supply the cases, one that can only be identified and one that can
 * also be created. The last test covers the ASSERT and VERIFY macros.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/CObject.h"

namespace {

class CShapeBase : public CObject {
  DECLARE_DYNAMIC(CShapeBase)
};

class CCircleThing : public CShapeBase {
  DECLARE_DYNCREATE(CCircleThing)

 public:
  // The nonzero default shows that CreateObject ran the constructor and did not just hand out
  // cleared memory.
  int m_radius = 7;
};

}  // namespace

IMPLEMENT_DYNAMIC(CShapeBase, CObject)
IMPLEMENT_DYNCREATE(CCircleThing, CShapeBase)

TEST(CObject, RuntimeClassesDescribeTheHierarchy) {
  CCircleThing circle;
  EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CCircleThing");
  EXPECT_EQ(circle.GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(CCircleThing)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircleThing)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShapeBase)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(CShapeBase)->IsDerivedFrom(RUNTIME_CLASS(CCircleThing)));
  // Neither class is serializable: their schema is the "none" marker.
  EXPECT_FALSE(circle.IsSerializable());
  // Even through a base reference the record is that of CCircleThing, so the query goes by the
  // object's real class.
  const CObject& asBase = circle;
  EXPECT_EQ(asBase.GetRuntimeClass(), RUNTIME_CLASS(CCircleThing));
}

TEST(CObject, DynamicCreationByClassAndByName) {
  CObject* made = RUNTIME_CLASS(CCircleThing)->CreateObject();
  ASSERT_NE(made, nullptr);
  // Fatal on failure, because the static_cast that follows is valid only for this class.
  ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCircleThing)));
  EXPECT_EQ(static_cast<CCircleThing*>(made)->m_radius, 7);
  delete made;

  EXPECT_EQ(CRuntimeClass::FromName("CCircleThing"), RUNTIME_CLASS(CCircleThing));
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
  EXPECT_EQ(CRuntimeClass::FromName("cCircleThing"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

  // A class without dynamic creation gives no object.
  EXPECT_EQ(RUNTIME_CLASS(CShapeBase)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CShapeBase"), nullptr);
  CObject* byName = CRuntimeClass::CreateObject("CCircleThing");
  EXPECT_NE(byName, nullptr);
  delete byName;
}

TEST(CObject, RegistrationEndsWithTheRegistrar) {
  static CRuntimeClass temporary = {"CTemporaryClass", 1, 1, nullptr, RUNTIME_CLASS(CObject), nullptr};
  {
    AFX_CLASSINIT registered(&temporary);
    // The lookup returns the address of the registered record itself, not a copy.
    EXPECT_EQ(CRuntimeClass::FromName("CTemporaryClass"), &temporary);
  }
  EXPECT_EQ(CRuntimeClass::FromName("CTemporaryClass"), nullptr);
}

TEST(CObjectDeathTest, FailedAssertStopsDebugBuilds) {
#ifndef NDEBUG
  EXPECT_DEATH(ASSERT(1 + 1 == 3), "1 \\+ 1 == 3");
#endif
  int evaluated = 0;
  // VERIFY must evaluate its argument exactly once, with NDEBUG defined too.
  VERIFY(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);
}
