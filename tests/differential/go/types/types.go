// Package types holds the attribute record as the tool's templates see it:
// the same fields, in the same order, with the same Go types, so that type
// names in messages ("types.Experiment", "[]types.Permission") agree.
package types

type Permission struct {
	APIGroups []string
	Resources []string
	Verbs     []string
}

type MaintainerDetails struct {
	Name  string
	Email string
}

type ProviderDetails struct {
	Name string
}

type ReferencesDetails struct {
	Name string
	URL  string
}

type Experiment struct {
	Name                 string
	Version              string
	Category             string
	Repository           string
	Community            string
	Description          string
	Keywords             []string
	Platforms            []string
	Scope                string
	AuxiliaryAppCheck    bool
	Permissions          []Permission
	Maturity             string
	Maintainers          []MaintainerDetails
	Provider             ProviderDetails
	MinKubernetesVersion string
	References           []ReferencesDetails
}
